#pragma once
// A picture of the Tracks window after a conversion with the settings, for the documentation.

#include <QString>
#include <filesystem>
#include <vector>

namespace tessel::gui {

class MainWindow;

// Converts as SaveRunScreenshot does, opens the Tracks window on the run's reports (or on
// `reports` when given), waits for them to be read, fits the map to every track and saves the
// window's picture. False when the picture could not be saved.
bool SaveTracksScreenshot(MainWindow& form, const std::vector<std::filesystem::path>& reports, const QString& path);

}  // namespace tessel::gui
