#pragma once
// A PTT's programmed fix schedule told in words, as its replay reads the parameter image: the
// periods that can be reached from the first, in the order they follow each other, each with its
// kind (anchored to a day of the year, or relative to the period before it), its start or length,
// its cycle, its windows (day, start, length and fix interval) and what follows it.

#include <string>
#include <vector>

#include "core/registry/parameter_image.h"

namespace tessel {

// One line a line; detail lines start with two blanks. The image is in host form.
std::vector<std::string> DescribeSchedule(const PttParameterImage& image);

}  // namespace tessel
