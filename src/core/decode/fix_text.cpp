// Formatting is done with integers: a coordinate in 0.0001-degree units printed as "%6.4f" of
// its value times 0.0001 is exactly its whole degrees, a point and four decimals, and this runs
// for every fix of every message.

#include "core/decode/fix_text.h"

#include <cstdlib>

namespace tessel {
namespace {

constexpr std::int32_t kLongitudeLimit = 1800000;
constexpr std::int32_t kLatitudeLimit = 900000;

// Texts are short: they are put together on the stack and copied out once.
class Text {
public:
    void Put(char c) { data_[size_++] = c; }
    // At least `digits` digits, zero-padded, as "%.Nu" does.
    void PutNumber(std::uint32_t value, int digits) {
        char reversed[10];
        int n = 0;
        do {
            reversed[n++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0);
        for (int i = n; i < digits; ++i) Put('0');
        while (n > 0) Put(reversed[--n]);
    }
    // |units| of 0.0001 degree as degrees with four decimals.
    void PutDegrees(std::uint32_t units) {
        PutNumber(units / 10000, 1);
        Put('.');
        PutNumber(units % 10000, 4);
    }
    std::string Str() const { return std::string(data_, size_); }

private:
    char data_[32];
    std::size_t size_ = 0;
};

std::string CoordinateText(std::int32_t value, std::int32_t limit, bool alphanumeric, char positive, char negative,
                           bool letterAtLimit) {
    if (value < -limit || value > limit) return "Error";
    Text out;
    const auto magnitude = static_cast<std::uint32_t>(std::abs(value));
    if (value == 0 || (!letterAtLimit && magnitude == static_cast<std::uint32_t>(limit))) {
        out.PutDegrees(magnitude);
        return out.Str();
    }
    if (!alphanumeric && value < 0) out.Put('-');
    out.PutDegrees(magnitude);
    if (alphanumeric) out.Put(value > 0 ? positive : negative);
    return out.Str();
}

void PutHourMinute(Text& out, unsigned hour, unsigned minute) {
    out.PutNumber(hour, 2);
    out.Put(':');
    out.PutNumber(minute, 2);
}

}  // namespace

std::string LongitudeText(std::int32_t longitude, bool alphanumeric) {
    // 180 E and 180 W are the same meridian: neither letter nor sign.
    return CoordinateText(longitude, kLongitudeLimit, alphanumeric, 'E', 'W', false);
}

std::string LatitudeText(std::int32_t latitude, bool alphanumeric) {
    return CoordinateText(latitude, kLatitudeLimit, alphanumeric, 'N', 'S', true);
}

std::string DateText(const CalendarTime& c) {
    Text out;
    out.PutNumber(c.year, 4);
    out.Put('.');
    out.PutNumber(c.month, 2);
    out.Put('.');
    out.PutNumber(c.day, 2);
    return out.Str();
}

std::string ClockText(const CalendarTime& c) {
    Text out;
    PutHourMinute(out, c.hour, c.minute);
    out.Put(':');
    out.PutNumber(c.second, 2);
    return out.Str();
}

std::string DateTextOf(std::uint32_t seconds) {
    return IsUnknownTime(seconds) ? std::string("Error") : DateText(SecondsToCalendar(seconds));
}

std::string ClockTextOf(std::uint32_t seconds) {
    return IsUnknownTime(seconds) ? std::string("Error") : ClockText(SecondsToCalendar(seconds));
}

std::string HourMinuteText(unsigned hour, unsigned minute) {
    Text out;
    PutHourMinute(out, hour, minute);
    return out.Str();
}

std::string HexByteText(unsigned value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    Text out;
    out.Put(kDigits[(value >> 4) & 0xF]);
    out.Put(kDigits[value & 0xF]);
    return out.Str();
}

}  // namespace tessel
