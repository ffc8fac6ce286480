#pragma once
// Sizes of the window are given in pixels at 96 dots per inch; on other screens they grow with the
// screen's logical dots per inch, in integer arithmetic with the remainder dropped.

namespace tessel::gui {

inline constexpr int kDesignDotsPerInch = 96;

constexpr int ScaledPixels(int pixels, int dotsPerInch) {
    return pixels * dotsPerInch / kDesignDotsPerInch;
}

}  // namespace tessel::gui
