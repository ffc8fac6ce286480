// File form of the fields written here:
//
//   offset  size
//      0    text   "Setwright .ppf Export" NUL
//    128    10     CTN text
//    138    text   PTT ID in decimal
//    227    4      hex ID, big-endian
//    240    12x48  schedule records: +0 ASUUNNNN, +2 days (BE), +4 cycleDays,
//                  +6/+12/+18 windows: day, -, start minute (BE), hours (BE); +44..+46 intervals
//    917    1      T0000000, T = Type 2
//    918    2      seed, big-endian

#include "msgenc/ppf_builder.h"

#include <algorithm>
#include <fstream>

namespace tessel::msgenc {
namespace {

// Copies at most room-1 characters and always writes a terminating zero, so the text never reaches
// the next field. A 12-character CTN in its 10-byte room keeps 9 characters, with the NUL at
// offset 137.
void PutText(PttParameterImage& image, std::size_t offset, const std::string& text, std::size_t room) {
    const std::size_t n = std::min(text.size(), room - 1);
    std::copy_n(text.begin(), n, image.begin() + static_cast<std::ptrdiff_t>(offset));
    image[offset + n] = 0;
}

void PutBigEndian16(PttParameterImage& image, std::size_t offset, std::uint16_t value) {
    image[offset] = static_cast<std::uint8_t>(value >> 8);
    image[offset + 1] = static_cast<std::uint8_t>(value);
}

}  // namespace

PttParameterImage BuildPpfImage(const PpfContents& c) {
    PttParameterImage image{};
    PutText(image, ppf::kSignatureOffset, ppf::kSignature, ppf::kCtnOffset);
    PutText(image, ppf::kCtnOffset, c.ctn, 10);
    // The ID's room stops two bytes short of the hex ID, so its NUL falls at least three bytes
    // before it.
    PutText(image, ppf::kPttIdOffset, c.pttId, ppf::kHexIdOffset - 2 - ppf::kPttIdOffset);
    // Shifts of 24, 16, 8 and 0 store the ID big-endian.
    for (unsigned i = 0; i < 4; ++i) image[ppf::kHexIdOffset + i] = static_cast<std::uint8_t>(c.hexId >> (24 - 8 * i));

    // Periods beyond kScheduleRecords are left out.
    const std::size_t records = std::min(c.periods.size(), ppf::kScheduleRecords);
    for (std::size_t r = 0; r < records; ++r) {
        const SchedulePeriod& p = c.periods[r];
        const std::size_t base = ppf::kScheduleOffset + ppf::kScheduleRecordSize * r;
        // A is the top bit, the unit fills bits 5-4 and `next` the low nibble, and S is never set.
        // An anchored minutes period that never ends gives 0x9F.
        image[base] = static_cast<std::uint8_t>((p.anchored ? 0x80 : 0) | ((p.intervalUnit & 3) << 4) | (p.next & 15));
        PutBigEndian16(image, base + 2, p.days);
        image[base + 4] = p.cycleDays;
        // Each window takes six bytes from +6: day, an untouched byte, start minute, hours. The
        // three intervals are stored apart at +44 to +46.
        for (std::size_t k = 0; k < 3; ++k) {
            const ScheduleWindow& w = p.windows[k];
            image[base + 6 + 6 * k] = w.day;
            PutBigEndian16(image, base + 8 + 6 * k, w.startMinute);
            PutBigEndian16(image, base + 10 + 6 * k, w.hours);
            image[base + 44 + k] = w.interval;
        }
    }
    image[ppf::kEncryptionOffset] = c.type2 ? 0x80 : 0x00;
    PutBigEndian16(image, ppf::kSeedOffset, c.seed);
    return image;
}

PttParameterImage BuildHostImage(const PpfContents& contents) {
    PttParameterImage image = BuildPpfImage(contents);
    ConvertToHostForm(image);
    return image;
}

bool WritePpfFile(const std::filesystem::path& path, const PpfContents& contents) {
    const PttParameterImage image = BuildPpfImage(contents);
    // trunc replaces any existing file. The result is false if the file could not be opened or the
    // write failed.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    return static_cast<bool>(out);
}

SchedulePeriod DailyPeriod(std::uint8_t intervalUnit, std::uint8_t interval, std::uint16_t startMinute,
                           std::uint16_t hours) {
    SchedulePeriod p;
    p.intervalUnit = intervalUnit;
    // Next 15 never ends; with a one-day cycle, window 1 on day 1 repeats every day.
    p.next = 15;
    p.cycleDays = 1;
    p.windows[0] = {1, startMinute, hours, interval};
    return p;
}

}  // namespace tessel::msgenc
