/*
 * Formats the version macros as major, two-digit minor and four-digit tweak.
 */
#include "core/version.h"

#include <cstdio>

namespace tessel {

std::string VersionText() {
    char text[64];
    std::snprintf(text, sizeof text, "%d.%02d.%04d", TESSEL_VERSION_MAJOR, TESSEL_VERSION_MINOR, TESSEL_VERSION_TWEAK);
    return text;
}

}  // namespace tessel
