/*
 * Builds the hover text of a fix from its PTT, time, position and transmission count. The export
 * module's ISO time is rewritten as a blank-separated UTC text.
 */
#include "core/tracks/fix_description.h"

#include <cstdio>
#include <cstdlib>

#include "core/export/utc_time.h"

namespace tessel::tracks {
namespace {

std::string CoordinateText(std::int32_t tenThousandths, char positive, char negative) {
    char text[32];
    // The value is widened before std::abs so that the most negative 32-bit value has a magnitude.
    // Example: -123456 prints as 12.3456°S; zero takes the positive letter.
    const auto size = std::abs(static_cast<long long>(tenThousandths));
    std::snprintf(text, sizeof text, "%lld.%04lld\u00B0%c", size / 10000, size % 10000,
                  tenThousandths < 0 ? negative : positive);
    return text;
}

}  // namespace

std::string UtcTimeText(std::int64_t seconds) {
    std::string text = exports::IsoTimeText(seconds);  // "2025-07-01T12:30:00Z"
    // A text that does not end in 'Z' is returned unchanged.
    if (text.size() >= 2 && text.back() == 'Z') {
        text.pop_back();
        text[text.find('T')] = ' ';
        text += " UTC";
    }
    return text;
}

std::string FixDescription(const exports::DistinctFix& fix) {
    std::string text = "PTT " + std::to_string(fix.ptt) + "\n" + UtcTimeText(fix.time) + "\n";
    text += CoordinateText(fix.position.latitude, 'N', 'S') + " " + CoordinateText(fix.position.longitude, 'E', 'W');
    text += fix.seen == 1 ? std::string("\nCarried by 1 transmission")
                          : "\nCarried by " + std::to_string(fix.seen) + " transmissions";
    return text;
}

}  // namespace tessel::tracks
