/*
 * Reads DS listings line by line. IdentifyLine settles the decimal or hexadecimal notation from a
 * telling first data line; ParseLine then follows each PTT block, taking the ID from its header
 * and the values from first, continuation and last data lines. A last line ends a transmission; so
 * does a header or first line met while values are held, and that line is kept back and replayed
 * at the next ParseLine, once TakeMessage has emptied the reader. Lines are tested against
 * fixed-column templates in an order that decides which layout wins.
 */
#include "core/formats/protocol_ds.h"

#include <array>
#include <optional>

#include "core/formats/field_parsers.h"
#include "core/formats/line_template.h"
#include "core/text/integer_text.h"

namespace tessel {
namespace {

// Only the number from column 6 is read as the PTT ID; the first number of the header is not used.
constexpr std::string_view kHeader5 = "nnnnn nnnnn zzn zn A";
constexpr std::string_view kHeader6 = "nnnnn nnnnnn zzn zn A";

// Decimal values are right-aligned: '  7' is a value like '007'.
constexpr std::string_view kDecimalFirst =
    "      nnnn-nn-nn nn:nn:nn zn        zzn          zzn          zzn          zzn";
constexpr std::string_view kHexFirst = "      nnnn-nn-nn nn:nn:nn zn         xx           xx           xx           xx";
constexpr std::string_view kDecimalContinuation =
    "                                    zzn          zzn          zzn          zzn";
constexpr std::string_view kHexContinuation =
    "                                     xx           xx           xx           xx";
constexpr std::string_view kDecimalLast = "                                    zzn          zzn          zzn";
constexpr std::string_view kHexLast = "                                     xx           xx           xx";
constexpr std::string_view kDecimalShortFirst = "      nnnn-nn-nn nn:nn:nn zn        zzn          zzn          zzn";
constexpr std::string_view kHexShortFirst = "      nnnn-nn-nn nn:nn:nn zn         xx           xx           xx";

// A first data line settles the notation when one value has three digits...
constexpr std::array<std::string_view, 4> kDecimalIdentifiers = {
    "      nnnn-nn-nn nn:nn:nn zn        nnn          zzn          zzn          zzn",
    "      nnnn-nn-nn nn:nn:nn zn        zzn          nnn          zzn          zzn",
    "      nnnn-nn-nn nn:nn:nn zn        zzn          zzn          nnn          zzn",
    "      nnnn-nn-nn nn:nn:nn zn        zzn          zzn          zzn          nnn",
};
// ...or one hexadecimal digit is a letter.
constexpr std::array<std::string_view, 8> kHexIdentifiers = {
    "      nnnn-nn-nn nn:nn:nn zn         Xx           xx           xx           xx",
    "      nnnn-nn-nn nn:nn:nn zn         xX           xx           xx           xx",
    "      nnnn-nn-nn nn:nn:nn zn         xx           Xx           xx           xx",
    "      nnnn-nn-nn nn:nn:nn zn         xx           xX           xx           xx",
    "      nnnn-nn-nn nn:nn:nn zn         xx           xx           Xx           xx",
    "      nnnn-nn-nn nn:nn:nn zn         xx           xx           xX           xx",
    "      nnnn-nn-nn nn:nn:nn zn         xx           xx           xx           Xx",
    "      nnnn-nn-nn nn:nn:nn zn         xx           xx           xx           xX",
};

// Value four fills columns 75-77, so any line that fits these templates is long enough for every
// Column read below.
static_assert(kDecimalFirst.size() == 78 && kHexFirst.size() == 78 && kDecimalContinuation.size() == 78);

constexpr std::array<std::size_t, 4> kDecimalColumns = {36, 49, 62, 75};
constexpr std::array<std::size_t, 4> kHexColumns = {37, 50, 63, 76};
constexpr std::size_t kDateColumn = 6;
constexpr std::size_t kTimeColumn = 17;
constexpr std::size_t kPttIdColumn = 6;
constexpr std::string_view kIndent = "      ";

// Tabs, carriage returns and other control bytes count as blank; bytes of 0x80 and above do not.
bool IsBlank(std::string_view line) {
    for (const char c : line) {
        if (static_cast<unsigned char>(c) > ' ') return false;
    }
    return true;
}

std::optional<std::uint32_t> HeaderPttId(std::string_view line) {
    if (!MatchTemplate(kHeader5, line) && !MatchTemplate(kHeader6, line)) return std::nullopt;
    return static_cast<std::uint32_t>(LeadingInteger<std::int32_t>(Column(line, kPttIdColumn)));
}

bool FitsAny(std::span<const std::string_view> templates, std::string_view line) {
    for (const auto t : templates) {
        if (MatchTemplate(t, line)) return true;
    }
    return false;
}

}  // namespace

void ProtocolDs::Reset() {
    variant_ = kUnknownVariant;
    Protocol::Reset();
}

bool ProtocolDs::IdentifyLine(std::string_view line) {
    // Decimal is tried first; once set, variant_ stays for later lines.
    if (FitsAny(kDecimalIdentifiers, line)) {
        variant_ = kDecimal;
    } else if (FitsAny(kHexIdentifiers, line)) {
        variant_ = kHexadecimal;
    }
    // A settled notation keeps returning true: a later line of values below 100 fits neither
    // identifier but still identifies.
    if (variant_ == kDecimal || variant_ == kHexadecimal) return true;
    ClearValues();
    return false;
}

bool ProtocolDs::ParseLine(std::string_view line) {
    ParsePendingLine();
    // A blank line neither adds values nor ends a block.
    if (IsBlank(line)) return false;

    // Outside a block only a header counts, and it holds no values.
    if (!collecting_) {
        if (const auto id = HeaderPttId(line)) {
            pttId_ = *id;
            collecting_ = true;
        }
        return false;
    }

    if (const auto id = HeaderPttId(line)) {
        // A header after held values closes that transmission and is replayed at the next call to
        // set the new ID; with nothing held it just replaces the ID.
        if (ValuesHeld()) {
            KeepPending(line);
            return true;
        }
        pttId_ = *id;
        return false;
    }
    const bool decimal = variant_ == kDecimal;
    // With the notation unknown no first line is taken, so no transmission starts.
    if ((decimal && MatchTemplate(kDecimalFirst, line)) ||
        (variant_ == kHexadecimal && MatchTemplate(kHexFirst, line))) {
        if (ValuesHeld()) {
            KeepPending(line);
            return true;
        }
        StartTransmission(line, decimal);
        return false;
    }
    // Four-value lines are tested before three: a longer line also fits a shorter template, so the
    // three-value test would end the transmission a row early.
    if (decimal && MatchTemplate(kDecimalContinuation, line)) {
        AppendValues(line, true, 4);
        return false;
    }
    if (decimal && MatchTemplate(kDecimalLast, line)) {
        AppendValues(line, true, 3);
        return true;
    }
    if (MatchTemplate(kHexContinuation, line)) {
        AppendValues(line, false, 4);
        return false;
    }
    if (MatchTemplate(kHexLast, line)) {
        AppendValues(line, false, 3);
        return true;
    }
    // Tested after the full first line, since a four-value first line also fits this shorter
    // template.
    if (MatchTemplate(decimal ? kDecimalShortFirst : kHexShortFirst, line)) {
        // A first line of three values is no transmission; one held before it is handed on first.
        if (ValuesHeld()) {
            KeepPending(line);
            return true;
        }
        ClearValues();
        return true;
    }

    // Any other line that is not indented ends the PTT block (a trailer, another block's header).
    if (line.size() >= kIndent.size() && !line.starts_with(kIndent)) collecting_ = false;
    // Any line not recognised above, indented or not, closes a transmission in progress.
    return ValuesHeld();
}

std::string ProtocolDs::FormatName() const {
    if (variant_ == kUnknownVariant) return "Unknown";
    return variant_ == kDecimal ? "A1" : "A2";
}

std::span<const std::uint8_t> ProtocolDs::TakeMessage() {
    return HandOn(0, length_);
}

void ProtocolDs::StartTransmission(std::string_view line, bool decimal) {
    txTime_ = DateTimeTextToSeconds(Column(line, kDateColumn), Column(line, kTimeColumn));
    AppendValues(line, decimal, 4);
}

void ProtocolDs::AppendValues(std::string_view line, bool decimal, unsigned count) {
    for (unsigned i = 0; i < count; ++i) {
        // Three decimal or two hex characters per value; the cast keeps the low eight bits of the
        // parsed field, so 300 becomes 44.
        const std::uint32_t value = decimal ? ParseDecimalField(Column(line, kDecimalColumns[i]), 3)
                                            : ParseHexField(Column(line, kHexColumns[i]), 2);
        AppendValue(static_cast<std::uint8_t>(value));
    }
}

}  // namespace tessel
