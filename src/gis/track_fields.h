#pragma once
// The attributes of an exported track line in the GDAL targets: PTT, the animal (with
// deployments), its first and last fix time ("begin", "end") and its number of fixes. Fields
// the layer already has (a layer shared with the fixes) are used as they are.

#include <optional>

#include "gis/gdal_support.h"

namespace tessel::exports {

class TrackFields {
public:
    static std::optional<TrackFields> AddTo(OGRLayer& layer, bool withIndividuals);
    // Sets the attributes and the line; false when the track has no line (one place only).
    bool Fill(OGRFeature& feature, const Track& track, std::span<const DistinctFix> fixes, bool multi) const;

private:
    int ptt_ = -1;
    int individual_ = -1;
    int begin_ = -1;
    int end_ = -1;
    int fixes_ = -1;
};

}  // namespace tessel::exports
