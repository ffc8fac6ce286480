#pragma once
// A picture of the main window after a conversion with its settings, for the documentation.

#include <QString>

namespace tessel::gui {

class MainWindow;

// Shows the window, runs a conversion when Start is enabled and waits for its end.
void RunConversion(MainWindow& form);

// Shows the window, runs a conversion when Start is enabled, waits for its end and saves the
// window's picture. False when the picture could not be saved.
bool SaveRunScreenshot(MainWindow& form, const QString& path);

}  // namespace tessel::gui
