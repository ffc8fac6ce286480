/*
 * Defines the attribute fields of an exported fix on an OGR layer and fills one feature per fix.
 * AddTo adds the fields in a fixed order and stops at the first one the driver refuses. It then
 * looks up each index by name, so Fill can set values by index. The object keeps the names it was
 * built with, and Fill reads them to choose text or date-time transmission values.
 */
#include "gis/fix_fields.h"

#include "core/export/utc_time.h"

namespace tessel::exports {

std::optional<FixFields> FixFields::AddTo(OGRLayer& layer, const FixFieldNames& names) {
    FixFields f;
    f.names_ = names;
    const OGRFieldType transmissionType = names.transmissionsAsText ? OFTString : OFTDateTime;
    bool added = AddField(layer, "ptt", OFTInteger64);
    if (names.withIndividuals) added = added && AddField(layer, "individual", OFTString);
    if (names.time) added = added && AddField(layer, names.time, OFTDateTime);
    added = added && AddField(layer, "status", OFTString) && AddField(layer, "first_transmission", transmissionType) &&
            AddField(layer, "last_transmission", transmissionType) && AddField(layer, "seen", OFTInteger);
    if (!added) return std::nullopt;
    const OGRFeatureDefn& definition = *layer.GetLayerDefn();
    f.ptt_ = definition.GetFieldIndex("ptt");
    f.individual_ = definition.GetFieldIndex("individual");
    // With a null time name, the index is looked up as "time", a field the layer already carries.
    // When individuals are off, "individual" is not found and stays negative, and Fill checks for
    // that.
    f.time_ = definition.GetFieldIndex(names.time ? names.time : "time");
    f.status_ = definition.GetFieldIndex("status");
    f.first_ = definition.GetFieldIndex("first_transmission");
    f.last_ = definition.GetFieldIndex("last_transmission");
    f.seen_ = definition.GetFieldIndex("seen");
    return f;
}

void FixFields::Fill(OGRFeature& feature, const DistinctFix& fix, const Track& track) const {
    feature.SetField(ptt_, static_cast<GIntBig>(fix.ptt));
    if (individual_ >= 0 && track.individual) feature.SetField(individual_, track.individual->c_str());
    SetTime(feature, time_, fix.time);
    feature.SetField(status_, std::string(StatusText(fix.status)).c_str());
    for (const auto& [field, time] :
         {std::pair{first_, fix.firstTransmission}, std::pair{last_, fix.lastTransmission}}) {
        // A fix whose transmission time is unknown leaves that field unset rather than writing the
        // marker value.
        if (time == kNoTransmissionTime) continue;
        if (names_.transmissionsAsText) {
            feature.SetField(field, IsoTimeText(time).c_str());
        } else {
            SetTime(feature, field, time);
        }
    }
    feature.SetField(seen_, static_cast<int>(fix.seen));
    const LonLat place = DegreesOf(fix.position);
    OGRPoint point(place.longitude, place.latitude);
    feature.SetGeometry(&point);
}

}  // namespace tessel::exports
