#include "core/formats/protocol_upl400.h"

#include <array>

#include "core/formats/field_parsers.h"
#include "core/formats/koru_short_id.h"
#include "core/formats/line_template.h"
#include "core/text/integer_text.h"

namespace tessel {
namespace {

constexpr std::array<std::string_view, 4> kIdentifiers = {
    "nnnn,nn,nn,nn,nn,nn,nnnnnn,ann,nnn,nnn,nnn",
    "nnnn,nn,nn,nn,nn,nn,nnnnnn,an,nnn,nnn,nnn",
    "nnnn,nn,nn,nn,nn,nn,?nnnnnn,ann,nnn,nnn,nnn",
    "nnnn,nn,nn,nn,nn,nn,?nnnnnn,an,nnn,nnn,nnn",
};

// Fields of a line cut at commas; empty fields are skipped, as a C tokeniser does.
class CommaFields {
public:
    explicit CommaFields(std::string_view line) : rest_(line) {}

    bool Next(std::string_view& field) {
        const std::size_t start = rest_.find_first_not_of(',');
        if (start == std::string_view::npos) return false;
        rest_.remove_prefix(start);
        const std::size_t end = rest_.find(',');
        field = rest_.substr(0, end);
        rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end);
        return true;
    }

private:
    std::string_view rest_;
};

// Three fields joined by a separator, cut where the date and time parsers stop reading.
std::string_view Join(std::array<char, 16>& buffer, std::string_view a, std::string_view b, std::string_view c,
                      char separator) {
    std::size_t n = 0;
    auto put = [&](std::string_view part) {
        for (const char ch : part) {
            if (n == buffer.size()) return;
            buffer[n++] = ch;
        }
    };
    put(a);
    put(std::string_view(&separator, 1));
    put(b);
    put(std::string_view(&separator, 1));
    put(c);
    return std::string_view(buffer.data(), n);
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A value field starts with three digits; its leading digits are taken whole, low 8 bits kept.
bool ValueOfField(std::string_view field, std::uint8_t& value) {
    if (field.size() < 3 || !IsDigit(field[0]) || !IsDigit(field[1]) || !IsDigit(field[2])) return false;
    unsigned low = 0;
    for (std::size_t i = 0; i < field.size() && IsDigit(field[i]); ++i) low = (low * 10 + (field[i] - '0')) & 0xFFu;
    value = static_cast<std::uint8_t>(low);
    return true;
}

}  // namespace

bool ProtocolUpl400::IdentifyLine(std::string_view line) {
    for (const auto t : kIdentifiers) {
        if (MatchTemplate(t, line)) return true;
    }
    return false;
}

bool ProtocolUpl400::ParseLine(std::string_view line) {
    CommaFields fields(line);
    std::array<std::string_view, 7> head;
    for (auto& field : head) {
        if (!fields.Next(field)) return false;  // no transmission on this line
    }

    std::array<char, 16> date{};
    std::array<char, 16> time{};
    txTime_ =
        DateTimeTextToSeconds(Join(date, head[0], head[1], head[2], '-'), Join(time, head[3], head[4], head[5], ':'));

    std::string_view id = head[6];
    if (id.starts_with('?')) id.remove_prefix(1);
    pttId_ = static_cast<std::uint32_t>(LeadingInteger<std::int32_t>(id));

    ClearValues();
    std::string_view field;
    if (fields.Next(field)) {  // the letter-and-digits field
        std::uint8_t value = 0;
        while (fields.Next(field) && ValueOfField(field, value)) AppendValue(value);
    }

    skipFirstByte_ = false;
    // Without values there is no first byte to match: the transmission stays empty.
    if (pttId_ < kShortIdLimit && ValuesHeld()) {
        shortNumber_ = static_cast<std::uint16_t>(pttId_);
        skipFirstByte_ = ResolveKoruShortId(*registry_, shortNumber_, message_[0], pttId_);
    }
    return true;
}

std::span<const std::uint8_t> ProtocolUpl400::TakeMessage() {
    if (skipFirstByte_ && length_ != 0) return HandOn(1, length_ - 1u);
    return HandOn(0, length_);
}

}  // namespace tessel
