#pragma once
// The map's equirectangular projection: degrees of longitude shrink by the cosine of the latitude
// at the centre of the view, so that shapes there keep their proportions. A longitude is taken as
// given (179.5 and -180.5 are a degree apart): the caller adds whole turns to draw the world, or
// a track that crosses the antimeridian, again to the east or west. Pure functions.

#include <optional>
#include <span>

#include "core/export/tracks.h"

namespace tessel::tracks {

using exports::LonLat;

struct ScreenPoint {
    double x = 0;
    double y = 0;
};

struct MapView {
    double centreLongitude = 0;  // -180 up to 180
    double centreLatitude = 0;
    double pixelsPerDegree = 1;  // along a meridian
    double width = 1;            // pixels
    double height = 1;
};

// Pixels per degree of longitude.
double LongitudeScale(const MapView& view);
// The width of one turn of the world in pixels.
double WorldWidth(const MapView& view);

ScreenPoint Project(const MapView& view, double longitude, double latitude);

// The same projection with the view's scales worked out once, for the many places of a frame.
class Projector {
public:
    explicit Projector(const MapView& view)
        : x0_(view.width / 2 - view.centreLongitude * LongitudeScale(view)),
          y0_(view.height / 2 + view.centreLatitude * view.pixelsPerDegree),
          xScale_(LongitudeScale(view)),
          yScale_(view.pixelsPerDegree) {}
    ScreenPoint operator()(double longitude, double latitude) const {
        return {x0_ + longitude * xScale_, y0_ - latitude * yScale_};
    }

private:
    double x0_;
    double y0_;
    double xScale_;
    double yScale_;
};
LonLat Unproject(const MapView& view, ScreenPoint point);

// The whole world in a view of this size.
MapView WorldView(double width, double height);
// The same view on another size, its centre and scale kept.
MapView Resized(const MapView& view, double width, double height);
// Zoomed by `factor` (above 1: closer) with the place under `around` kept there.
MapView Zoomed(const MapView& view, ScreenPoint around, double factor);
// Moved with the mouse: the map follows the pointer by (dx, dy) pixels.
MapView Panned(const MapView& view, double dx, double dy);

// West and east edges (east may pass 180 when the area crosses the antimeridian), south and north.
struct Bounds {
    double west = 0;
    double east = 0;
    double south = 0;
    double north = 0;
};

// The smallest area that holds every place: in longitude, the shorter way round, which crosses the
// antimeridian when the places lie on both sides of it. Empty without places.
std::optional<Bounds> BoundsOf(std::span<const LonLat> places);
// The view that shows the area whole, with a margin; a single place is shown at a regional scale.
MapView Fitted(const Bounds& bounds, double width, double height);

}  // namespace tessel::tracks
