// GPS-fix message: the newest fix in full, older fixes as offsets from it, each block with its
// own CRC-6. Bits run from the top bit of byte 0; fields are most significant bit first.
//
// Fix 1, 72 bits:
//
//   MCCCCCCF FXXXXXXX XXXXXXXX XXXXXXXY YYYYYYYY YYYYYYYY YYYYDDDD DDDDDHHH HHNNNNNN
//
//   M  marker, 0 for a GPS-fix message
//   C  CRC-6 of M F X Y D H N
//   F  format 0..3: width w of the later offsets
//   X  longitude, 22-bit two's complement, 0.0001 degree, east positive
//   Y  latitude, 21-bit two's complement, 0.0001 degree, north positive
//   D  day of year 1..366       H  hour 0..23       N  minute 0..59
//
// Fix k (k = 2..n), 6 + 2w + 6 bits directly after the previous block; format 3 (w = 9):
//
//   CCCCCCAA AAAAAAAB BBBBBBBB OOOOOO
//
//   C  CRC-6 of A B O
//   A  longitude offset from fix 1, w-bit two's complement (w = 17, 12, 9 for format 1, 2, 3)
//   B  latitude offset from fix 1, w-bit two's complement
//   O  minutes after the scheduled time; A and B all ones with O = 63: fix not obtained

#include <cstdlib>

#include "core/decode/fix_bits.h"
#include "core/decode/fix_text.h"
#include "core/decode/gps_fix_message.h"

namespace tessel {
namespace {

constexpr std::int32_t kFullCircle = 3600000;
constexpr std::int32_t kDateLine = 1800000;

std::int32_t WrapLongitude(std::int32_t longitude) {
    if (longitude > kDateLine) return longitude - kFullCircle;
    if (longitude <= -kDateLine) return longitude + kFullCircle;
    return longitude;
}

std::string DecimalText(unsigned value) {
    char buffer[8];
    int n = 0;
    do {
        buffer[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0 && n < 8);
    std::string out;
    while (n > 0) out.push_back(buffer[--n]);
    return out;
}

}  // namespace

std::uint32_t GpsFixMessage::ReadBits(unsigned width, bool restart) {
    if (restart) bitCursor_ = 0;
    const std::uint32_t value = ReadBitField(Message(), bitCursor_, width);
    bitCursor_ = static_cast<std::uint16_t>(bitCursor_ + width);
    return value;
}

void GpsFixMessage::CrcBits(std::uint32_t value, unsigned width) {
    crc_ = Crc6Update(crc_, value, width);
}

std::uint16_t GpsFixMessage::CheckFix() {
    const FirstFixBlock block = ReadFirstFixBlock(Message());
    format_ = block.format;
    return FirstFixFaults(block);
}

void GpsFixMessage::ClearTexts() {
    fixDate_.clear();
    fixDayOfYear_ = kNoText;
    fixTime_.clear();
    spare_.clear();
    longitudeText_.clear();
    latitudeText_.clear();
    crcComputed_ = kNoText;
    crcReceived_ = kNoText;
}

bool GpsFixMessage::DecodeFirstFix() {
    currentFix_ = 1;
    ClearTexts();
    const std::uint32_t marker = ReadBits(1, true);
    if (unrecoverable_) {
        fixCount_ = 0;
        status_ = "Unrecoverable";
        return false;
    }
    const std::uint32_t received = ReadBits(6);
    format_ = static_cast<std::uint16_t>(ReadBits(2));
    const std::uint32_t longitude = ReadBits(22);
    const std::uint32_t latitude = ReadBits(21);
    const std::uint32_t dayOfYear = ReadBits(9);
    const std::uint32_t hour = ReadBits(5);
    const std::uint32_t minute = ReadBits(6);
    longitude_ = SignExtend(longitude, 22);
    latitude_ = SignExtend(latitude, 21);
    fixCount_ = static_cast<std::uint16_t>(FixCountFor(format_, length_));

    crc_ = 0;
    CrcBits(marker, 1);
    CrcBits(format_, 2);
    CrcBits(longitude, 22);
    CrcBits(latitude, 21);
    CrcBits(dayOfYear, 9);
    CrcBits(hour, 5);
    CrcBits(minute, 6);

    ComputeFixTimes(txTime_, dayOfYear, hour, minute);

    longitudeText_ = tessel::LongitudeText(longitude_, alphanumeric_);
    latitudeText_ = tessel::LatitudeText(latitude_, alphanumeric_);
    if (firstFixTime_ == -1) {
        fixDate_ = "Error";
        fixDayOfYear_ = kErrorText;
    } else {
        fixDayOfYear_ = static_cast<std::int32_t>(dayOfYear);
        fixDate_ = DateText(SecondsToCalendar(static_cast<std::uint32_t>(firstFixTime_)));
    }
    // Fix 1 shows the minute it was taken; its date comes from the rebuilt time.
    fixTime_ = (hour < 24 && minute < 60) ? HourMinuteText(hour, minute) : std::string("Error");
    crcComputed_ = crc_;
    crcReceived_ = static_cast<std::int32_t>(received);
    status_ = (crc_ == received) ? "Good" : "Bad";
    return true;
}

bool GpsFixMessage::DecodeNextFix() {
    if (currentFix_ >= fixCount_) return false;
    ++currentFix_;
    const unsigned w = OffsetWidth(format_);
    const std::uint32_t received = ReadBits(6);
    const std::uint32_t rawLongitude = ReadBits(w);
    const std::uint32_t rawLatitude = ReadBits(w);
    std::uint32_t minuteOffset = ReadBits(6);
    const std::int32_t dLongitude = SignExtend(rawLongitude, w);
    const std::int32_t dLatitude = SignExtend(rawLatitude, w);

    crc_ = 0;
    CrcBits(rawLongitude, w);
    CrcBits(rawLatitude, w);
    CrcBits(minuteOffset, 6);

    const bool unavailable = dLongitude == -1 && dLatitude == -1 && minuteOffset == 63;
    if (unavailable || minuteOffset >= 60) minuteOffset = 0;

    const std::int32_t scheduled = fixTimes_[currentFix_ - 1];
    if (scheduled < 0) {
        fixDate_ = "Error";
        fixDayOfYear_ = kErrorText;
        fixTime_ = "Error";
    } else {
        SetFixTexts(static_cast<std::uint32_t>(scheduled) + 60 * minuteOffset);
    }
    crcComputed_ = crc_;
    crcReceived_ = static_cast<std::int32_t>(received);

    if (unavailable) {
        status_ = "Unavailable";
        longitudeText_.clear();
        latitudeText_.clear();
        spare_.clear();
        return true;
    }
    status_ = (crc_ == received) ? "Good" : "Bad";
    // Offsets always refer to fix 1.
    longitudeText_ = tessel::LongitudeText(WrapLongitude(longitude_ + dLongitude), alphanumeric_);
    latitudeText_ = tessel::LatitudeText(latitude_ + dLatitude, alphanumeric_);
    return true;
}

std::string GpsFixMessage::FixDayOfYearText() const {
    return fixDayOfYear_ == kNoText      ? std::string()
           : fixDayOfYear_ == kErrorText ? std::string("Error")
                                         : DecimalText(static_cast<unsigned>(fixDayOfYear_));
}

std::string GpsFixMessage::CrcComputedText() const {
    return crcComputed_ == kNoText ? std::string() : HexByteText(static_cast<unsigned>(crcComputed_));
}

std::string GpsFixMessage::CrcReceivedText() const {
    return crcReceived_ == kNoText ? std::string() : HexByteText(static_cast<unsigned>(crcReceived_));
}

void GpsFixMessage::SetFixTexts(std::uint32_t time) {
    if (time / kSecondsPerDay != datedDay_) {
        const CalendarTime c = SecondsToCalendar(time);
        datedDay_ = time / kSecondsPerDay;
        datedDayOfYear_ = c.dayOfYear;
        datedText_ = DateText(c);
    }
    fixDayOfYear_ = datedDayOfYear_;
    fixDate_ = datedText_;
    const std::uint32_t secondOfDay = time % kSecondsPerDay;
    fixTime_ = HourMinuteText(secondOfDay / 3600, secondOfDay % 3600 / 60);
}

}  // namespace tessel
