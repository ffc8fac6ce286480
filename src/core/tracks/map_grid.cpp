/*
 * Chooses round graticule spacings, labels lines in degrees and sizes a scale bar. GraticuleStep
 * picks a step from a descending table. DegreeLabel prints a value with as many decimals as that
 * step needs. ScaleBarFor rounds a bar length down to 1, 2 or 5 times a power of ten.
 */
#include "core/tracks/map_grid.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace tessel::tracks {
namespace {

constexpr std::array<double, 16> kSteps = {30,   10,   5,    2,     1,     0.5,   0.2,    0.1,
                                           0.05, 0.02, 0.01, 0.005, 0.002, 0.001, 0.0005, 0.0001};

int DecimalsOf(double step) {
    // Finds the fewest decimals, up to 4, that make the step whole within 1e-9: 0.05 needs 2 and
    // 30 needs none.
    int decimals = 0;
    while (decimals < 4 &&
           std::abs(step * std::pow(10.0, decimals) - std::round(step * std::pow(10.0, decimals))) > 1e-9) {
        ++decimals;
    }
    return decimals;
}

}  // namespace

double GraticuleStep(double pixelsPerDegree, double leastPixels) {
    // The table descends, so the loop stops at the first step that is too close and keeps the one
    // before it; 30 is returned even when it is too close too. Example: at 20 px per degree and 50
    // px least, 5 gives 100 px and 2 gives 40, so the step is 5.
    double chosen = kSteps.front();
    for (const double step : kSteps) {
        if (step * pixelsPerDegree < leastPixels) break;
        chosen = step;
    }
    return chosen;
}

std::string DegreeLabel(double degrees, Axis axis, double step) {
    if (axis == Axis::Longitude) {
        degrees = std::fmod(degrees + 180.0, 360.0);
        if (degrees < 0) degrees += 360.0;
        degrees -= 180.0;
    }
    const int decimals = DecimalsOf(step);
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::round(std::abs(degrees) * scale) / scale;
    char number[32];
    std::snprintf(number, sizeof number, "%.*f", decimals, rounded);
    std::string text = std::string(number) + "\u00B0";
    // Rounding comes before the sign tests, so a value that rounds to zero prints as 0° with no
    // hemisphere.
    const bool edge = axis == Axis::Longitude && rounded == 180.0;
    if (rounded == 0.0 || edge) return text;
    if (axis == Axis::Longitude) return text + (degrees > 0 ? "E" : "W");
    return text + (degrees > 0 ? "N" : "S");
}

ScaleBar ScaleBarFor(double pixelsPerDegree, double mostPixels) {
    const double metresPerPixel = kKilometresPerDegree * 1000.0 / pixelsPerDegree;
    const double longest = metresPerPixel * mostPixels;
    // A power of ten found this way is never longer than `longest`, so the factor 1 always fits.
    // Example: 10 px per degree and 100 px give 1,111,950 m, so the bar is 1000 km over about 89.9
    // px.
    double metres = std::pow(10.0, std::floor(std::log10(longest)));
    for (const double times : {5.0, 2.0, 1.0}) {
        if (metres * times <= longest) {
            metres *= times;
            break;
        }
    }
    char text[32];
    if (metres >= 1000.0) {
        std::snprintf(text, sizeof text, "%.0f km", metres / 1000.0);
    } else {
        std::snprintf(text, sizeof text, "%.0f m", metres);
    }
    return {metres / metresPerPixel, text};
}

}  // namespace tessel::tracks
