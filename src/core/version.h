#pragma once
// The program's version text, "%d.%02d.%04d" of major, minor and build (the release number is
// not shown): version 3.1.0.25 reads 3.01.0025.

#include <string>

namespace tessel {

std::string VersionText();

}  // namespace tessel
