#pragma once
// Draws the map: sea, land, graticule with degree labels, the tracks (lines between successive
// fixes, a point per occupied pixel, the newest fix marked) and a scale bar. It keeps its buffers
// from frame to frame, and the points it drew for the pointer to find.

#include <QPainter>
#include <QPointF>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/tracks/land_polygons.h"
#include "core/tracks/map_view.h"
#include "core/tracks/pixel_decimation.h"
#include "core/tracks/track_set.h"

namespace tessel::gui {

struct MapContent {
    const tracks::LandMap* land = nullptr;
    const tracks::TrackSet* fixes = nullptr;
    std::vector<bool> hidden;  // by track index; missing entries are shown
    std::int64_t from = INT64_MIN;
    std::int64_t to = INT64_MAX;

    bool Shows(std::size_t track) const { return track >= hidden.size() || !hidden[track]; }
};

struct DrawnFix {
    QPointF at;
    std::uint32_t track = 0;  // index in the track set
    std::uint32_t fix = 0;    // index in the track's fixes
};

class MapPainter {
public:
    void Paint(QPainter& painter, const tracks::MapView& view, const MapContent& content);
    // The drawn fix nearest to `point`, within `radius` pixels.
    std::optional<DrawnFix> FixNear(QPointF point, double radius) const;

private:
    void PaintLand(QPainter& painter, const tracks::MapView& view, const tracks::LandMap& land);
    void PaintGraticule(QPainter& painter, const tracks::MapView& view);
    void PaintTrack(QPainter& painter, const tracks::MapView& view, const MapContent& content, std::size_t index);
    void PaintScaleBar(QPainter& painter, const tracks::MapView& view);

    std::vector<tracks::ScreenPoint> projected_;
    tracks::PixelGrid grid_;
    tracks::DecimatedLine line_;
    std::vector<QLineF> lines_;
    std::vector<QRectF> points_;
    std::vector<DrawnFix> drawn_;
};

// The turns of the world (multiples of 360 degrees) to add to longitudes from `west` to `east` so
// that they fall in the view.
std::vector<int> TurnsInView(const tracks::MapView& view, double west, double east);

}  // namespace tessel::gui
