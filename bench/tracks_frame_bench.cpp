// Frame time of the Tracks window's map with a million fixes (ten PTTs of 100,000 each, random
// walks over the North Pacific, some across the antimeridian): the whole map drawn into an image
// as the window draws it, for the world, the tracks fitted, and a closer zoom. The bar is
// a frame within 100 ms.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/tracks/land_polygons.h"
#include "core/tracks/map_view.h"
#include "core/tracks/track_set.h"
#include "gis/land_polygons_file.h"
#include "gui/tracks/map_painter.h"

namespace tessel {
namespace {

constexpr std::uint32_t kPtts = 10;
constexpr std::uint32_t kFixesPerPtt = 100000;
constexpr int kWidth = 1000;
constexpr int kHeight = 600;

tracks::TrackSet MillionFixes() {
    std::vector<exports::DistinctFix> fixes;
    fixes.reserve(static_cast<std::size_t>(kPtts) * kFixesPerPtt);
    std::uint32_t random = 2024;
    const auto step = [&random] {
        random = random * 1103515245u + 12345u;
        return static_cast<std::int32_t>((random >> 16) % 2001) - 1000;  // up to 0.1 degree
    };
    for (std::uint32_t p = 0; p < kPtts; ++p) {
        std::int32_t longitude = 1700000 + static_cast<std::int32_t>(p) * 30000;
        std::int32_t latitude = 300000 + static_cast<std::int32_t>(p) * 20000;
        for (std::uint32_t i = 0; i < kFixesPerPtt; ++i) {
            longitude += step();
            latitude = std::clamp(latitude + step(), -800000, 800000);
            if (longitude > 1800000) longitude -= 3600000;
            if (longitude < -1800000) longitude += 3600000;
            exports::DistinctFix fix;
            fix.ptt = 40000 + p;
            fix.time = 1700000000 + static_cast<std::int64_t>(i) * 600;
            fix.position = {longitude, latitude};
            fix.seen = 1 + i % 4;
            fixes.push_back(fix);
        }
    }
    return tracks::TrackSet(std::move(fixes));
}

struct Scene {
    tracks::TrackSet fixes = MillionFixes();
    tracks::LandMap land = tracks::LoadLandPolygons(TESSEL_LAND_MAP);
};

const Scene& TheScene() {
    static const Scene scene;
    return scene;
}

tracks::MapView ViewOf(int zoom) {
    const Scene& scene = TheScene();
    if (zoom == 0) return tracks::WorldView(kWidth, kHeight);
    std::vector<tracks::LonLat> places;
    for (const auto& track : scene.fixes.Tracks()) {
        for (const auto& fix : track.fixes) places.push_back(exports::DegreesOf(fix.position));
    }
    tracks::MapView view = tracks::Fitted(*tracks::BoundsOf(places), kWidth, kHeight);
    if (zoom > 1) view = tracks::Zoomed(view, {kWidth / 2.0, kHeight / 2.0}, zoom);
    return view;
}

void BM_TracksFrame(benchmark::State& state) {
    const Scene& scene = TheScene();
    const tracks::MapView view = ViewOf(static_cast<int>(state.range(0)));
    gui::MapContent content;
    content.land = &scene.land;
    content.fixes = &scene.fixes;
    gui::MapPainter painter;
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter on(&image);
        painter.Paint(on, view, content);
        on.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["fixes"] = static_cast<double>(scene.fixes.FixCount());
    state.counters["fixes/s"] =
        benchmark::Counter(static_cast<double>(scene.fixes.FixCount()), benchmark::Counter::kIsIterationInvariantRate);
}
// 0: the world; 1: the tracks fitted; 8: eight times closer.
BENCHMARK(BM_TracksFrame)->Arg(0)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessel

int main(int argc, char** argv) {
    // Text needs a GUI application; no screen is needed.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
