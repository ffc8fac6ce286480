/*
 * Reads UPL listings: a header gives the date, time and a number, and rows of eight or four values
 * follow. Once the first values are in, ResolvePttId asks the KORU lookup whether a number below
 * 16384 stands for a declared PTT matched by the first byte; if so, that byte is left out of the
 * message. A header met while values are held reports the transmission complete and is replayed at
 * the next ParseLine.
 */
#include "core/formats/protocol_upl.h"

#include <array>

#include "core/formats/field_parsers.h"
#include "core/formats/koru_short_id.h"
#include "core/formats/line_template.h"
#include "core/text/integer_text.h"

namespace tessel {
namespace {

constexpr std::string_view kHeader = "nn-nn-nn  nn:nn:nn  aa nnnnn ";
constexpr std::string_view kEightValues = "nnn nnn nnn nnn  nnn nnn nnn nnn";
constexpr std::string_view kFourValues = "nnn nnn nnn nnn";
// The first seven values of an eight-value row: a receiver's line cut short still identifies.
constexpr std::string_view kIdentifier = "nnn nnn nnn nnn  nnn nnn nnn";

constexpr std::array<std::size_t, 8> kValueColumns = {0, 4, 8, 12, 17, 21, 25, 29};
constexpr std::size_t kTimeColumn = 10;
constexpr std::size_t kNumberColumn = 23;

}  // namespace

bool ProtocolUpl::IdentifyLine(std::string_view line) {
    if (MatchTemplate(kIdentifier, line)) return true;
    ClearValues();
    return false;
}

bool ProtocolUpl::ParseLine(std::string_view line) {
    ParsePendingLine();

    if (MatchTemplate(kHeader, line)) {
        if (ValuesHeld()) {
            KeepPending(line);
            return true;
        }
        ParseHeader(line);
        return false;
    }

    unsigned count = 0;
    if (MatchTemplate(kEightValues, line)) {
        count = 8;
    } else if (MatchTemplate(kFourValues, line)) {
        count = 4;
    }
    for (unsigned i = 0; i < count; ++i) {
        AppendValue(static_cast<std::uint8_t>(ParseDecimalField(Column(line, kValueColumns[i]), 3)));
    }
    // The PTT ID is settled once the transmission's first row (or first two rows of four) is in.
    if (count != 0 && length_ >= 4 && length_ <= 8) ResolvePttId();
    return false;
}

std::span<const std::uint8_t> ProtocolUpl::TakeMessage() {
    if (skipFirstByte_ && length_ != 0) return HandOn(1, length_ - 1u);
    return HandOn(0, length_);
}

void ProtocolUpl::ParseHeader(std::string_view line) {
    // "mm-dd-yy" becomes "20yy-mm-dd".
    const std::array<char, 10> date = {'2', '0', line[6], line[7], '-', line[0], line[1], line[2], line[3], line[4]};
    txTime_ = DateTimeTextToSeconds(std::string_view(date.data(), date.size()), Column(line, kTimeColumn));
    headerNumber_ = static_cast<std::uint32_t>(LeadingInteger<std::int32_t>(Column(line, kNumberColumn)));
}

void ProtocolUpl::ResolvePttId() {
    skipFirstByte_ = false;
    // Numbers of 16384 or more are full IDs; a smaller one that matches nothing is also kept as
    // the ID, with no byte skipped.
    if (headerNumber_ < kShortIdLimit) {
        skipFirstByte_ = ResolveKoruShortId(*registry_, static_cast<std::uint16_t>(headerNumber_), message_[0], pttId_);
    }
    if (!skipFirstByte_) pttId_ = headerNumber_;
}

}  // namespace tessel
