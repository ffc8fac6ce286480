/*
 * Paints the tracks map onto a QPainter in layers: sea, land, graticule, each track the content
 * shows, and then a scale bar over everything. Longitude wraps, so land and tracks are drawn again
 * whole world widths to the left or right (turns), and a shape crossing the map's edge shows on
 * both sides. Paint rebuilds drawn_, the screen place of each fix point it drew, and FixNear
 * searches it, so hit tests answer for the last Paint only. projected_, grid_, line_, lines_ and
 * points_ are members refilled per track and turn.
 */
#include "gui/tracks/map_painter.h"

#include <QFontMetrics>
#include <QPainterPath>
#include <QString>
#include <algorithm>
#include <cmath>

#include "core/tracks/map_grid.h"
#include "core/tracks/track_palette.h"

namespace tessel::gui {
namespace {

using tracks::MapView;
using tracks::Project;
using tracks::ScreenPoint;

// At most this many world copies of one shape are drawn, the westmost first, however far the view
// is zoomed out.
constexpr int kMostTurns = 6;
// Handed to GraticuleStep with a pixels-per-degree scale to pick the degrees between graticule
// lines.
constexpr double kLeastGraticulePixels = 80.0;
constexpr double kLineWidth = 1.5;
constexpr int kPointSize = 3;
// A point covers the pixels around it: a line between points this close adds nothing.
constexpr double kCoveredPixels = 2.0;
// Above this many segments in one turn, a track is drawn with one-pixel lines and no antialiasing.
constexpr std::size_t kMostSmoothLines = 20000;
constexpr double kNewestRadius = 5.0;
constexpr double kScaleBarPixels = 120.0;
constexpr int kLabelMargin = 3;

QColor ColourOf(tracks::Rgb rgb) {
    return QColor(rgb.red, rgb.green, rgb.blue);
}

// The turns k at which the pixel span west..east, moved by k world widths, overlaps 0..view.width.
// Example: world 1000, width 800, west 900, east 1100 give first = ceil(-1.1) = -1 and last =
// floor(-0.1) = -1, so only k = -1, which moves the span to -100..100.
std::vector<int> TurnsOfPixels(const MapView& view, double west, double east) {
    const double world = tracks::WorldWidth(view);
    std::vector<int> turns;
    const int first = static_cast<int>(std::ceil(-east / world));
    const int last = static_cast<int>(std::floor((view.width - west) / world));
    for (int k = first; k <= last && static_cast<int>(turns.size()) < kMostTurns; ++k) turns.push_back(k);
    return turns;
}

// The longitude a run of fixes has reached, each step taken the short way round: a track over the
// antimeridian goes on past 180 instead of jumping back across the map.
double Unwrapped(double previous, double longitude) {
    // Example: previous 179 and longitude -179 give a step of -358, which becomes 2, so the result
    // is 181.
    double step = longitude - previous;
    while (step > 180.0) step -= 360.0;
    while (step < -180.0) step += 360.0;
    return previous + step;
}

}  // namespace

std::vector<int> TurnsInView(const MapView& view, double west, double east) {
    // The longitudes are projected at latitude 0 only for their x, and the turns are then chosen
    // by those pixels.
    return TurnsOfPixels(view, Project(view, west, 0).x, Project(view, east, 0).x);
}

void MapPainter::Paint(QPainter& painter, const MapView& view, const MapContent& content) {
    // Cleared first, so FixNear finds only fixes of this paint; save and restore leave the
    // caller's painter state as it was.
    drawn_.clear();
    painter.save();
    painter.fillRect(QRectF(0, 0, view.width, view.height), ColourOf(tracks::kSeaColour));
    if (content.land) PaintLand(painter, view, *content.land);
    PaintGraticule(painter, view);
    if (content.fixes) {
        for (std::size_t i = 0; i < content.fixes->Tracks().size(); ++i) {
            if (content.Shows(i)) PaintTrack(painter, view, content, i);
        }
    }
    PaintScaleBar(painter, view);
    painter.restore();
}

void MapPainter::PaintLand(QPainter& painter, const MapView& view, const tracks::LandMap& land) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(ColourOf(tracks::kLandColour).darker(135), 0.8));
    painter.setBrush(ColourOf(tracks::kLandColour));
    const double world = tracks::WorldWidth(view);
    const tracks::Projector project(view);
    for (const tracks::LandPolygon& polygon : land.polygons) {
        // Each polygon's west and east longitudes pick the turns it shows at, and all its rings
        // are shifted by that turn times the world width.
        for (const int turn : TurnsInView(view, polygon.west, polygon.east)) {
            QPainterPath path;
            // With odd-even fill, a ring lying inside another becomes a hole.
            path.setFillRule(Qt::OddEvenFill);
            for (const auto& ring : polygon.rings) {
                QPolygonF points;
                points.reserve(static_cast<qsizetype>(ring.size()));
                for (const auto& place : ring) {
                    const ScreenPoint p = project(place.longitude, place.latitude);
                    points << QPointF(p.x + turn * world, p.y);
                }
                path.addPolygon(points);
                path.closeSubpath();
            }
            painter.drawPath(path);
        }
    }
}

void MapPainter::PaintGraticule(QPainter& painter, const MapView& view) {
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The smaller of the longitude scale and pixels per degree sets one step for both axes.
    const double step =
        tracks::GraticuleStep(std::min(tracks::LongitudeScale(view), view.pixelsPerDegree), kLeastGraticulePixels);
    const auto topLeft = tracks::Unproject(view, {0, 0});
    const auto bottomRight = tracks::Unproject(view, {view.width, view.height});
    // Clamped to the poles, so meridians stop where the world ends rather than at the window's
    // edge.
    const double north = std::min(topLeft.latitude, 90.0);
    const double south = std::max(bottomRight.latitude, -90.0);
    const double top = Project(view, 0, north).y;
    const double bottom = Project(view, 0, south).y;
    QFont font = painter.font();
    font.setPointSizeF(std::max(6.0, font.pointSizeF() * 0.85));
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const QColor line(90, 110, 130, 90);
    const QColor label(60, 70, 80);

    // The first meridian is the first multiple of step at or east of the left edge (step 10 and an
    // edge at -23 give -20); its label sits at the top.
    for (double lon = std::ceil(topLeft.longitude / step) * step; lon <= bottomRight.longitude; lon += step) {
        const double x = Project(view, lon, 0).x;
        painter.setPen(QPen(line, 1));
        painter.drawLine(QPointF(x, top), QPointF(x, bottom));
        painter.setPen(label);
        painter.drawText(QPointF(x + kLabelMargin, metrics.ascent() + kLabelMargin),
                         QString::fromStdString(tracks::DegreeLabel(lon, tracks::Axis::Longitude, step)));
    }
    // Parallels run from the southmost multiple of step up to north, each labelled just above its
    // line.
    for (double lat = std::ceil(south / step) * step; lat <= north; lat += step) {
        const double y = Project(view, 0, lat).y;
        painter.setPen(QPen(line, 1));
        painter.drawLine(QPointF(0, y), QPointF(view.width, y));
        painter.setPen(label);
        painter.drawText(QPointF(kLabelMargin, y - kLabelMargin),
                         QString::fromStdString(tracks::DegreeLabel(lat, tracks::Axis::Latitude, step)));
    }
}

void MapPainter::PaintTrack(QPainter& painter, const MapView& view, const MapContent& content, std::size_t index) {
    const tracks::PttTrack& track = content.fixes->Tracks()[index];
    const auto fixes = tracks::FixesBetween(track, content.from, content.to);
    if (fixes.empty()) return;
    // FixesBetween gives a span inside track.fixes, so offset is its first fix's index there, and
    // drawn_ names each fix by its place in the whole track.
    const std::size_t offset = static_cast<std::size_t>(fixes.data() - track.fixes.data());
    projected_.resize(fixes.size());
    double longitude = exports::DegreesOf(fixes.front().position).longitude;
    double west = 0;
    double east = 0;
    const tracks::Projector project(view);
    // Each longitude is unwrapped against the one before, so x may run past the world's width;
    // west and east are the track's pixel extent and pick its turns.
    for (std::size_t i = 0; i < fixes.size(); ++i) {
        const exports::LonLat place = exports::DegreesOf(fixes[i].position);
        longitude = Unwrapped(longitude, place.longitude);
        projected_[i] = project(longitude, place.latitude);
        west = i == 0 ? projected_[i].x : std::min(west, projected_[i].x);
        east = i == 0 ? projected_[i].x : std::max(east, projected_[i].x);
    }

    const QColor colour = ColourOf(tracks::TrackColour(index));
    const double world = tracks::WorldWidth(view);
    grid_.Reset(static_cast<int>(view.width), static_cast<int>(view.height));
    for (const int turn : TurnsOfPixels(view, west, east)) {
        const double dx = turn * world;
        line_.Clear();
        // Decimate fills line_.kept with indices into projected_ and line_.partStarts with where
        // each part begins in kept; lines join neighbours within a part only.
        tracks::Decimate(projected_, dx, grid_, line_);
        // Lines no longer than a point's reach are covered by the points at their ends; the others
        // go in one call, smooth unless there are so many that only speed matters.
        lines_.clear();
        points_.clear();
        for (std::size_t part = 0; part < line_.partStarts.size(); ++part) {
            const std::size_t begin = line_.partStarts[part];
            const std::size_t end = part + 1 < line_.partStarts.size() ? line_.partStarts[part + 1] : line_.kept.size();
            for (std::size_t k = begin + 1; k < end; ++k) {
                const ScreenPoint& a = projected_[line_.kept[k - 1]];
                const ScreenPoint& b = projected_[line_.kept[k]];
                // Example: a at (10, 10) and b at (11.5, 12) are within 2 pixels on both axes, so
                // no line is drawn between them.
                if (std::abs(b.x - a.x) <= kCoveredPixels && std::abs(b.y - a.y) <= kCoveredPixels) continue;
                lines_.emplace_back(a.x + dx, a.y, b.x + dx, b.y);
            }
        }
        const bool smooth = lines_.size() <= kMostSmoothLines;
        painter.setRenderHint(QPainter::Antialiasing, smooth);
        // A pen of width 0 is Qt's cosmetic one-pixel pen.
        painter.setPen(smooth ? QPen(colour, kLineWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin)
                              : QPen(colour, 0));
        painter.setBrush(Qt::NoBrush);
        painter.drawLines(lines_.data(), static_cast<int>(lines_.size()));
        // The points themselves whole and unblended: a fix's pixel has its track's colour.
        for (const std::uint32_t k : line_.kept) {
            const QPointF at(projected_[k].x + dx, projected_[k].y);
            // Points outside the view are neither drawn nor put in drawn_, so FixNear never
            // returns them.
            if (at.x() < 0 || at.y() < 0 || at.x() >= view.width || at.y() >= view.height) continue;
            // A 3 by 3 square on the pixel holding the fix: a fix at (10.4, 5.7) covers pixels 9
            // to 11 across and 4 to 6 down.
            points_.emplace_back(std::floor(at.x()) - 1, std::floor(at.y()) - 1, kPointSize, kPointSize);
            drawn_.push_back({at, static_cast<std::uint32_t>(index), static_cast<std::uint32_t>(offset + k)});
        }
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawRects(points_.data(), static_cast<int>(points_.size()));
        // The newest fix of the time range: a ring around its point.
        const ScreenPoint& newest = projected_.back();
        const QPointF at(newest.x + dx, newest.y);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(Qt::black, 1.2));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(at, kNewestRadius, kNewestRadius);
        painter.setPen(QPen(Qt::white, 1.2));
        painter.drawEllipse(at, kNewestRadius + 1.2, kNewestRadius + 1.2);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.fillRect(QRectF(std::floor(at.x()) - 1, std::floor(at.y()) - 1, kPointSize, kPointSize), colour);
    }
}

void MapPainter::PaintScaleBar(QPainter& painter, const MapView& view) {
    const tracks::ScaleBar bar = tracks::ScaleBarFor(view.pixelsPerDegree, kScaleBarPixels);
    const QFontMetrics metrics(painter.font());
    const QString text = QString::fromStdString(bar.text);
    const double left = 10;
    const double baseline = view.height - 10;
    // The backing box starts 4 pixels left of the bar and is as wide as the longer of the bar and
    // its text, plus 8.
    const QRectF box(left - 4, baseline - metrics.height() - 10,
                     std::max(bar.pixels, static_cast<double>(metrics.horizontalAdvance(text))) + 8,
                     metrics.height() + 14);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(box, QColor(255, 255, 255, 190));
    painter.setPen(QPen(Qt::black, 2));
    // The bar sits 10 pixels from the left and bottom, with 4-pixel ticks at both ends and its
    // text 6 pixels above it.
    painter.drawLine(QPointF(left, baseline), QPointF(left + bar.pixels, baseline));
    painter.drawLine(QPointF(left, baseline - 4), QPointF(left, baseline));
    painter.drawLine(QPointF(left + bar.pixels, baseline - 4), QPointF(left + bar.pixels, baseline));
    painter.setPen(Qt::black);
    painter.drawText(QPointF(left, baseline - 6), text);
}

std::optional<DrawnFix> MapPainter::FixNear(QPointF point, double radius) const {
    std::optional<DrawnFix> nearest;
    // Squared distances are compared against the squared radius. With <=, the later of two equally
    // near fixes wins, and drawn_ is in painting order, so the fix on top is returned; the result
    // is empty when none lies within the radius.
    double best = radius * radius;
    for (const DrawnFix& fix : drawn_) {
        const QPointF d = fix.at - point;
        const double distance = d.x() * d.x() + d.y() * d.y();
        if (distance <= best) {
            best = distance;
            nearest = fix;
        }
    }
    return nearest;
}

}  // namespace tessel::gui
