#pragma once
// Where the land of the map is: <prefix>/share/tessel/map of a program installed in <prefix>/bin,
// else the folder map next to the program (the build tree's copy), as the help pages are found.

#include <QString>

namespace tessel::gui {

inline constexpr char kLandMapName[] = "ne_110m_land.geojson";

// Empty when neither place has the file.
QString LandMapFile(const QString& programDir);
QString LandMapFile();

}  // namespace tessel::gui
