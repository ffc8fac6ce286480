#pragma once
// The attributes of an exported fix in the GDAL targets: PTT, the animal (with deployments),
// the fix time, status, first and last transmission and "seen". Each target names the time
// field its own way (GPX "time", KML "timestamp") and may take transmission times as text.

#include <optional>

#include "gis/gdal_support.h"

namespace tessel::exports {

struct FixFieldNames {
    const char* time = "time";         // nullptr: the layer has it already (GPX)
    bool transmissionsAsText = false;  // ISO 8601 text instead of date-time fields
    bool withIndividuals = false;
};

class FixFields {
public:
    // Adds the fields to the layer; empty when the driver refused one.
    static std::optional<FixFields> AddTo(OGRLayer& layer, const FixFieldNames& names);
    void Fill(OGRFeature& feature, const DistinctFix& fix, const Track& track) const;

private:
    FixFieldNames names_;
    int ptt_ = -1;
    int individual_ = -1;
    int time_ = -1;
    int status_ = -1;
    int first_ = -1;
    int last_ = -1;
    int seen_ = -1;
};

}  // namespace tessel::exports
