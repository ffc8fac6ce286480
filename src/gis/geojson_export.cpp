/*
 * Writes fixes and track lines into one GeoJSON layer, told apart by the "kind" field. It writes
 * the fixes of every track first, then one line per track that has one. After the dataset is
 * closed, the recorded GDAL failures are checked and then the file's closing text, since the
 * driver does not report a failed write.
 */
#include "gis/fix_fields.h"
#include "gis/track_fields.h"
#include "gis/writers.h"

namespace tessel::exports {

std::optional<std::string> WriteGeoJson(const std::filesystem::path& file, const TrackSet& set,
                                        WriteProgress& progress) {
    GdalMessages messages;
    CreatedDataset created = CreateDataset("GeoJSON", file, {}, messages);
    if (!created.dataset) return created.problem;
    const SpatialReferenceHandle srs = Wgs84();
    // RFC7946=YES: WGS 84, longitude first, seven decimals, lines cut at the antimeridian.
    OptionList options({"RFC7946=YES"});
    OGRLayer* layer = created.dataset->CreateLayer("fixes", srs.get(), wkbUnknown, options.Get());
    if (!layer || !AddField(*layer, "kind", OFTString)) return messages.Failure("cannot create the layer");
    // Both field sets share this layer. TrackFields reuses the "ptt" and "individual" fields
    // already added here and adds only begin, end and fixes.
    const auto fixFields = FixFields::AddTo(*layer, {"time", false, set.withIndividuals});
    const auto trackFields = TrackFields::AddTo(*layer, set.withIndividuals);
    if (!fixFields || !trackFields) return messages.Failure("cannot add the fields");
    const int kind = layer->GetLayerDefn()->GetFieldIndex("kind");

    for (const Track& track : set.tracks) {
        for (std::size_t i = track.begin; i < track.end; ++i) {
            FeatureHandle feature(OGRFeature::CreateFeature(layer->GetLayerDefn()));
            feature->SetField(kind, "fix");
            fixFields->Fill(*feature, set.fixes[i], track);
            if (layer->CreateFeature(feature.get()) != OGRERR_NONE) return messages.Failure("cannot write a fix");
            if (!progress.Step()) return "stopped";
        }
    }
    for (const Track& track : set.tracks) {
        FeatureHandle feature(OGRFeature::CreateFeature(layer->GetLayerDefn()));
        feature->SetField(kind, "track");
        // A track with no line gets no feature. With multi false, a one-part track stays a
        // LineString.
        if (!trackFields->Fill(*feature, track, set.fixes.subspan(track.begin, track.end - track.begin), false)) {
            continue;
        }
        if (layer->CreateFeature(feature.get()) != OGRERR_NONE) return messages.Failure("cannot write a track");
    }
    // The file is whole only once the dataset is closed, so both checks come after the reset.
    created.dataset.reset();
    if (messages.Failed()) return messages.Failure({});
    return CheckEnding(file, "\n]\n}");
}

}  // namespace tessel::exports
