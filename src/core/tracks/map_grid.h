#pragma once
// What the map draws over the land to be read: graticule lines at a round number of degrees with
// their labels, and a scale bar of a round length. Pure functions.

#include <string>

namespace tessel::tracks {

// The spacing of graticule lines, from 30 degrees down to a ten-thousandth, so that neighbouring
// lines lie at least `leastPixels` apart at `pixelsPerDegree`.
double GraticuleStep(double pixelsPerDegree, double leastPixels);

enum class Axis { Longitude, Latitude };

// "30°E", "12.5°S", "0°", "180°": the value as few decimals as the step needs, with its hemisphere.
// A longitude is first brought within -180 and 180.
std::string DegreeLabel(double degrees, Axis axis, double step);

// Mean Earth radius (IUGG): a degree of latitude, and of longitude at the centre, is this long.
inline constexpr double kKilometresPerDegree = 111.195;

struct ScaleBar {
    double pixels = 0;  // the bar's length
    std::string text;   // "500 km", "200 m"
};

// The longest bar of a 1, 2 or 5 times a power of ten length that fits in `mostPixels`.
ScaleBar ScaleBarFor(double pixelsPerDegree, double mostPixels);

}  // namespace tessel::tracks
