#pragma once
// Fixed-column line templates. Column i of a template says what column i of a line must hold:
//   n digit   z digit or space   x hex digit   X hex letter (a-f, A-F)   a letter
//   A letter or digit   r digit . + - or space   L line feed
//   ' ' , - . : ?  that character        *  and anything else: not tested
// A line may be longer than its template; a shorter one never fits. Classes are those of the
// C locale: a byte of 0x80 or above is neither digit nor letter.

#include <string_view>

namespace tessel {

bool MatchTemplate(std::string_view tmpl, std::string_view line);

}  // namespace tessel
