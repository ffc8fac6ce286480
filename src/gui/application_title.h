#pragma once
// The application title: the main window's caption and the caption of every message box.

namespace tessel::gui {

inline constexpr char kApplicationTitle[] = "Tessel";

}  // namespace tessel::gui
