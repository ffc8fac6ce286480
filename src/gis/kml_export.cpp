// Written with GDAL's LIBKML driver, the one that turns date-time fields into KML time
// primitives: "timestamp" into <TimeStamp>, "begin" and "end" into <TimeSpan>, which Google
// Earth's time slider plays. Its older KML driver writes no times.

#include <set>

#include "gis/fix_fields.h"
#include "gis/kml_memory.h"
#include "gis/track_fields.h"
#include "gis/writers.h"

namespace tessel::exports {
namespace {

// "PTT 12345", unique within the file (a folder's name is its layer's).
std::string FolderName(const Track& track, std::set<std::string>& taken) {
    const std::string base = "PTT " + TrackName(track);
    std::string name = base;
    for (int n = 2; !taken.insert(name).second; ++n) name = base + " (" + std::to_string(n) + ")";
    return name;
}

}  // namespace

std::optional<std::string> WriteKml(const std::filesystem::path& file, const TrackSet& set, WriteProgress& progress) {
    if (auto problem = KmlMemoryProblem(set.fixes.size(), MemAvailableBytes())) return problem;
    GdalMessages messages;
    // Attributes as <Data> elements: with a <Schema> (the default) libkml takes time growing with
    // the square of the placemarks when it writes the file.
    const ScopedConfigOption plainData("LIBKML_USE_SIMPLEFIELD", "NO");
    CreatedDataset created = CreateDataset("LIBKML", file, {"NAME=Tessel export"}, messages);
    if (!created.dataset) return created.problem;
    const SpatialReferenceHandle srs = Wgs84();
    std::set<std::string> names;
    for (const Track& track : set.tracks) {
        const std::string folder = FolderName(track, names);
        OptionList options({"FOLDER=YES"});
        OGRLayer* layer = created.dataset->CreateLayer(folder.c_str(), srs.get(), wkbUnknown, options.Get());
        if (!layer || !AddField(*layer, "name", OFTString)) return messages.Failure("cannot create a folder");
        const auto fixFields = FixFields::AddTo(*layer, {"timestamp", true, set.withIndividuals});
        const auto trackFields = TrackFields::AddTo(*layer, set.withIndividuals);
        if (!fixFields || !trackFields) return messages.Failure("cannot add the fields");
        const int nameField = layer->GetLayerDefn()->GetFieldIndex("name");

        const auto fixes = set.fixes.subspan(track.begin, track.end - track.begin);
        FeatureHandle line(OGRFeature::CreateFeature(layer->GetLayerDefn()));
        if (trackFields->Fill(*line, track, fixes, false)) {
            line->SetField(nameField, folder.c_str());
            line->SetStyleString("PEN(c:#FF6600,w:2px)");
            if (layer->CreateFeature(line.get()) != OGRERR_NONE) return messages.Failure("cannot write a track");
        }
        for (const DistinctFix& fix : fixes) {
            FeatureHandle feature(OGRFeature::CreateFeature(layer->GetLayerDefn()));
            fixFields->Fill(*feature, fix, track);
            if (layer->CreateFeature(feature.get()) != OGRERR_NONE) return messages.Failure("cannot write a fix");
            if (!progress.Step()) return "stopped";
        }
    }
    created.dataset.reset();
    if (messages.Failed()) return messages.Failure({});
    return CheckEnding(file, "</kml>");
}

}  // namespace tessel::exports
