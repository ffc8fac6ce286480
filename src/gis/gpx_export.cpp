// GDAL's GPX driver writes a <trk> for each run of points with the same track_fid and a
// <trkseg> for each run of the same track_seg_id; fields beyond GPX's own go to <extensions>.

#include "gis/fix_fields.h"
#include "gis/writers.h"

namespace tessel::exports {
namespace {

// GPX's longitudes stop short of 180: the same meridian is -180 there.
Position OnGpxMeridians(Position position) {
    if (position.longitude >= 1800000) position.longitude = -1800000;
    return position;
}

}  // namespace

std::optional<std::string> WriteGpx(const std::filesystem::path& file, const TrackSet& set, WriteProgress& progress) {
    GdalMessages messages;
    CreatedDataset created = CreateDataset("GPX", file, {"GPX_USE_EXTENSIONS=YES"}, messages);
    if (!created.dataset) return created.problem;
    const SpatialReferenceHandle srs = Wgs84();
    OGRLayer* layer = created.dataset->CreateLayer("track_points", srs.get(), wkbPoint, nullptr);
    if (!layer) return messages.Failure("cannot create the layer");
    const auto fields = FixFields::AddTo(*layer, {nullptr, true, set.withIndividuals});
    if (!fields) return messages.Failure("cannot add the fields");
    const OGRFeatureDefn& definition = *layer->GetLayerDefn();
    const int trackId = definition.GetFieldIndex("track_fid");
    const int segmentId = definition.GetFieldIndex("track_seg_id");
    const int trackName = definition.GetFieldIndex("track_name");
    if (trackId < 0 || segmentId < 0 || trackName < 0) return "GDAL's GPX layer has no track fields";

    for (std::size_t t = 0; t < set.tracks.size(); ++t) {
        const Track& track = set.tracks[t];
        const std::string name = TrackName(track);
        int segment = 0;
        for (std::size_t i = track.begin; i < track.end; ++i) {
            // A new segment on the other side of the antimeridian: GPS tools join the points of
            // a segment with straight lines.
            if (i > track.begin &&
                CrossesAntimeridian(OnGpxMeridians(set.fixes[i - 1].position), OnGpxMeridians(set.fixes[i].position))) {
                ++segment;
            }
            FeatureHandle feature(OGRFeature::CreateFeature(layer->GetLayerDefn()));
            feature->SetField(trackId, static_cast<int>(t));
            feature->SetField(segmentId, segment);
            feature->SetField(trackName, name.c_str());
            fields->Fill(*feature, set.fixes[i], track);
            const LonLat place = DegreesOf(OnGpxMeridians(set.fixes[i].position));
            feature->GetGeometryRef()->toPoint()->setX(place.longitude);
            if (layer->CreateFeature(feature.get()) != OGRERR_NONE) return messages.Failure("cannot write a fix");
            if (!progress.Step()) return "stopped";
        }
    }
    created.dataset.reset();
    if (messages.Failed()) return messages.Failure({});
    return CheckEnding(file, "</gpx>");
}

}  // namespace tessel::exports
