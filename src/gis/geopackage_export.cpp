/*
 * Writes fixes as points to the "fixes" layer and each track's line to the "tracks" layer. All
 * writes happen inside transactions. A transaction is committed and restarted every
 * kFixesPerTransaction fixes, with a final commit after the last track. Each track's line is
 * written right after its fixes, in the same transaction. Unlike the text targets, the file gets
 * no ending check, only GDAL's failures after closing.
 */
#include "gis/fix_fields.h"
#include "gis/track_fields.h"
#include "gis/writers.h"

namespace tessel::exports {
namespace {

// SQLite writes fastest in large transactions.
constexpr std::size_t kFixesPerTransaction = 100000;

}  // namespace

std::optional<std::string> WriteGeoPackage(const std::filesystem::path& file, const TrackSet& set,
                                           WriteProgress& progress) {
    GdalMessages messages;
    CreatedDataset created = CreateDataset("GPKG", file, {}, messages);
    if (!created.dataset) return created.problem;
    GDALDataset& dataset = *created.dataset;
    const SpatialReferenceHandle srs = Wgs84();
    OGRLayer* fixes = dataset.CreateLayer("fixes", srs.get(), wkbPoint, nullptr);
    OGRLayer* tracks = dataset.CreateLayer("tracks", srs.get(), wkbMultiLineString, nullptr);
    if (!fixes || !tracks) return messages.Failure("cannot create the layers");
    const auto fixFields = FixFields::AddTo(*fixes, {"time", false, set.withIndividuals});
    const auto trackFields = TrackFields::AddTo(*tracks, set.withIndividuals);
    if (!fixFields || !trackFields) return messages.Failure("cannot add the fields");

    std::size_t inTransaction = 0;
    if (dataset.StartTransaction() != OGRERR_NONE) return messages.Failure("cannot start a transaction");
    for (const Track& track : set.tracks) {
        for (std::size_t i = track.begin; i < track.end; ++i) {
            FeatureHandle feature(OGRFeature::CreateFeature(fixes->GetLayerDefn()));
            fixFields->Fill(*feature, set.fixes[i], track);
            if (fixes->CreateFeature(feature.get()) != OGRERR_NONE) return messages.Failure("cannot write a fix");
            if (!progress.Step()) return "stopped";
            // Only fixes count toward a batch. For example, with 250000 fixes, commits follow the
            // 100000th and 200000th fix, and the last 50000 go in the final commit.
            if (++inTransaction == kFixesPerTransaction) {
                inTransaction = 0;
                if (dataset.CommitTransaction() != OGRERR_NONE || dataset.StartTransaction() != OGRERR_NONE) {
                    return messages.Failure("cannot commit the fixes");
                }
            }
        }
        FeatureHandle line(OGRFeature::CreateFeature(tracks->GetLayerDefn()));
        // multi is true, so every line is a MultiLineString, matching the layer's type. A track
        // without a line is skipped; only a failed write is an error.
        if (trackFields->Fill(*line, track, set.fixes.subspan(track.begin, track.end - track.begin), true) &&
            tracks->CreateFeature(line.get()) != OGRERR_NONE) {
            return messages.Failure("cannot write a track");
        }
    }
    if (dataset.CommitTransaction() != OGRERR_NONE) return messages.Failure("cannot commit the fixes");
    created.dataset.reset();
    if (messages.Failed()) return messages.Failure({});
    return std::nullopt;
}

}  // namespace tessel::exports
