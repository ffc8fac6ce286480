/*
 * Finds or adds the track line fields on a layer and fills one feature per track. FieldOf reuses a
 * field the layer already has, so a layer shared with FixFields keeps a single "ptt" and
 * "individual".
 */
#include "gis/track_fields.h"

namespace tessel::exports {
namespace {

int FieldOf(OGRLayer& layer, const char* name, OGRFieldType type) {
    int index = layer.GetLayerDefn()->GetFieldIndex(name);
    if (index < 0 && AddField(layer, name, type)) index = layer.GetLayerDefn()->GetFieldIndex(name);
    return index;
}

}  // namespace

std::optional<TrackFields> TrackFields::AddTo(OGRLayer& layer, bool withIndividuals) {
    TrackFields f;
    f.ptt_ = FieldOf(layer, "ptt", OFTInteger64);
    if (withIndividuals) f.individual_ = FieldOf(layer, "individual", OFTString);
    f.begin_ = FieldOf(layer, "begin", OFTDateTime);
    f.end_ = FieldOf(layer, "end", OFTDateTime);
    f.fixes_ = FieldOf(layer, "fixes", OFTInteger);
    // A negative index means the driver refused that field. "individual" counts only when it was
    // asked for.
    if (f.ptt_ < 0 || (withIndividuals && f.individual_ < 0) || f.begin_ < 0 || f.end_ < 0 || f.fixes_ < 0) {
        return std::nullopt;
    }
    return f;
}

bool TrackFields::Fill(OGRFeature& feature, const Track& track, std::span<const DistinctFix> fixes, bool multi) const {
    std::unique_ptr<OGRGeometry> line = TrackLine(fixes, multi);
    // Attributes are set only once a line exists, so a track without one leaves the feature
    // untouched and front() and back() are never reached.
    if (!line) return false;
    feature.SetField(ptt_, static_cast<GIntBig>(track.ptt));
    if (individual_ >= 0 && track.individual) feature.SetField(individual_, track.individual->c_str());
    SetTime(feature, begin_, fixes.front().time);
    SetTime(feature, end_, fixes.back().time);
    feature.SetField(fixes_, static_cast<int>(fixes.size()));
    // The feature takes ownership of the released geometry.
    feature.SetGeometryDirectly(line.release());
    return true;
}

}  // namespace tessel::exports
