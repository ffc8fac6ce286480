/*
 * Does the map's view arithmetic: projecting and unprojecting places, and deriving new views for a
 * resize, a zoom, a pan or a set of places. Each derived view except WorldView passes through
 * Limited. Limited wraps the centre longitude, holds the centre latitude within 85 degrees and
 * clamps the scale between a fifth of the whole-world fit and kMostPixelsPerDegree. The longitude
 * scale follows the centre latitude, so moving the centre north or south changes the drawn width
 * of a degree of longitude.
 */
#include "core/tracks/map_view.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace tessel::tracks {
namespace {

// Near the poles the cosine would stretch longitudes without end.
constexpr double kSteepestLatitude = 80.0;
constexpr double kNorthmostCentre = 85.0;
// From a fifth of the world's fit up to about a metre a pixel.
constexpr double kMostPixelsPerDegree = 100000.0;
constexpr double kFitMargin = 0.9;
// A lone place, or places all on one spot, shown with this many degrees around them.
constexpr double kLeastSpanDegrees = 0.05;
constexpr double kRegionDegrees = 4.0;

// Latitudes past 80 degrees use the cosine of 80, about 0.17, so the longitude scale never falls
// below that share of the latitude scale.
double Cosine(double latitude) {
    const double steep = std::min(std::abs(latitude), kSteepestLatitude);
    return std::cos(steep * std::numbers::pi / 180.0);
}

double WrappedLongitude(double longitude) {
    double wrapped = std::fmod(longitude + 180.0, 360.0);
    if (wrapped < 0) wrapped += 360.0;
    return wrapped - 180.0;
}

double LeastPixelsPerDegree(double width, double height) {
    return WorldView(width, height).pixelsPerDegree / 5.0;
}

MapView Limited(MapView view) {
    view.centreLongitude = WrappedLongitude(view.centreLongitude);
    view.centreLatitude = std::clamp(view.centreLatitude, -kNorthmostCentre, kNorthmostCentre);
    view.pixelsPerDegree =
        std::clamp(view.pixelsPerDegree, LeastPixelsPerDegree(view.width, view.height), kMostPixelsPerDegree);
    return view;
}

}  // namespace

double LongitudeScale(const MapView& view) {
    return view.pixelsPerDegree * Cosine(view.centreLatitude);
}

double WorldWidth(const MapView& view) {
    return 360.0 * LongitudeScale(view);
}

ScreenPoint Project(const MapView& view, double longitude, double latitude) {
    return {view.width / 2 + (longitude - view.centreLongitude) * LongitudeScale(view),
            view.height / 2 - (latitude - view.centreLatitude) * view.pixelsPerDegree};
}

// This is the inverse of Project for the same view.
LonLat Unproject(const MapView& view, ScreenPoint point) {
    return {view.centreLongitude + (point.x - view.width / 2) / LongitudeScale(view),
            view.centreLatitude - (point.y - view.height / 2) / view.pixelsPerDegree};
}

MapView WorldView(double width, double height) {
    MapView view;
    view.width = std::max(width, 1.0);
    view.height = std::max(height, 1.0);
    // Sizes below one pixel become one, so the scale is never zero. Example: 800 by 300 gives
    // min(2.22, 1.67) = 1.67 pixels per degree, so the height limits it.
    view.pixelsPerDegree = std::min(view.width / 360.0, view.height / 180.0);
    return view;
}

MapView Resized(const MapView& view, double width, double height) {
    MapView resized = view;
    resized.width = std::max(width, 1.0);
    resized.height = std::max(height, 1.0);
    return Limited(resized);
}

MapView Zoomed(const MapView& view, ScreenPoint around, double factor) {
    // The place under the pointer is found with the old view. The new centre is then solved from
    // Project's equations, so that the place projects back to `around` at the new scale.
    const LonLat place = Unproject(view, around);
    MapView zoomed = view;
    zoomed.pixelsPerDegree =
        std::clamp(view.pixelsPerDegree * factor, LeastPixelsPerDegree(view.width, view.height), kMostPixelsPerDegree);
    // The latitude first: the longitude scale follows the new centre latitude.
    zoomed.centreLatitude = place.latitude + (around.y - view.height / 2) / zoomed.pixelsPerDegree;
    // When this clamp takes effect, the place no longer stays under the pointer vertically.
    zoomed.centreLatitude = std::clamp(zoomed.centreLatitude, -kNorthmostCentre, kNorthmostCentre);
    zoomed.centreLongitude = place.longitude - (around.x - view.width / 2) / LongitudeScale(zoomed);
    return Limited(zoomed);
}

MapView Panned(const MapView& view, double dx, double dy) {
    MapView panned = view;
    // Dragging right moves the centre west and dragging down moves it north, both converted with
    // the old view's scales.
    panned.centreLongitude -= dx / LongitudeScale(view);
    panned.centreLatitude += dy / view.pixelsPerDegree;
    return Limited(panned);
}

std::optional<Bounds> BoundsOf(std::span<const LonLat> places) {
    if (places.empty()) return std::nullopt;
    std::vector<double> longitudes;
    longitudes.reserve(places.size());
    Bounds bounds{0, 0, places.front().latitude, places.front().latitude};
    for (const LonLat& place : places) {
        longitudes.push_back(WrappedLongitude(place.longitude));
        bounds.south = std::min(bounds.south, place.latitude);
        bounds.north = std::max(bounds.north, place.latitude);
    }
    std::sort(longitudes.begin(), longitudes.end());
    longitudes.erase(std::unique(longitudes.begin(), longitudes.end()), longitudes.end());
    // The widest stretch of longitude without a place lies outside the area; the way round from the
    // last place back to the first counts too.
    double widestGap = longitudes.front() + 360.0 - longitudes.back();
    // The way round from the last longitude to the first starts as the widest gap; the strict >
    // keeps it on a tie. Example: 170 and -175 sort to [-175, 170]. The way round is 15 and the
    // inner gap 345, so east is -175 and west 170, and east then becomes 185.
    std::size_t east = longitudes.size() - 1;
    for (std::size_t i = 1; i < longitudes.size(); ++i) {
        const double gap = longitudes[i] - longitudes[i - 1];
        if (gap > widestGap) {
            widestGap = gap;
            east = i - 1;
        }
    }
    // With a single longitude both indexes are 0, and west equals east.
    const std::size_t west = (east + 1) % longitudes.size();
    bounds.west = longitudes[west];
    bounds.east = longitudes[east];
    if (bounds.east < bounds.west) bounds.east += 360.0;
    return bounds;
}

MapView Fitted(const Bounds& bounds, double width, double height) {
    MapView view;
    view.width = std::max(width, 1.0);
    view.height = std::max(height, 1.0);
    view.centreLongitude = (bounds.west + bounds.east) / 2;
    view.centreLatitude = (bounds.south + bounds.north) / 2;
    double lonSpan = bounds.east - bounds.west;
    double latSpan = bounds.north - bounds.south;
    // The regional size is used only when both spans are tiny. A zero span in just one direction
    // gives kMostPixelsPerDegree there, so the other direction decides.
    if (lonSpan < kLeastSpanDegrees && latSpan < kLeastSpanDegrees) {
        lonSpan = latSpan = kRegionDegrees;
    }
    const double cosine = Cosine(view.centreLatitude);
    const double byWidth = lonSpan > 0 ? view.width / (lonSpan * cosine) : kMostPixelsPerDegree;
    const double byHeight = latSpan > 0 ? view.height / latSpan : kMostPixelsPerDegree;
    // Example: bounds 170..185 and 10..20 in 800 by 600 give byWidth 800 / (15 × 0.966) ≈ 55.2 and
    // byHeight 60. The scale is then 55.2 × 0.9 ≈ 49.7, around a centre longitude of 177.5 that
    // Limited wraps.
    view.pixelsPerDegree = std::min(byWidth, byHeight) * kFitMargin;
    return Limited(view);
}

}  // namespace tessel::tracks
