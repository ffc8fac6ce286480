#pragma once
// The texts of decoded values, exactly as the table and the report files show them.

#include <cstdint>
#include <string>

#include "core/time/calendar_time.h"

namespace tessel {

// 0.0001-degree units. Alphanumeric style puts a hemisphere letter after the number, the
// signed style a minus sign before it; 0 and the date line carry neither; out of range is "Error".
std::string LongitudeText(std::int32_t longitude, bool alphanumeric);
std::string LatitudeText(std::int32_t latitude, bool alphanumeric);

// "%.4u.%.2u.%.2u" (year.month.day) and "%.2u:%.2u:%.2u".
std::string DateText(const CalendarTime& c);
std::string ClockText(const CalendarTime& c);
// "Error" when the time is unknown, else the date or the clock time of it.
std::string DateTextOf(std::uint32_t seconds);
std::string ClockTextOf(std::uint32_t seconds);
// "%.2u:%.2u".
std::string HourMinuteText(unsigned hour, unsigned minute);
// Two upper-case hexadecimal digits.
std::string HexByteText(unsigned value);

}  // namespace tessel
