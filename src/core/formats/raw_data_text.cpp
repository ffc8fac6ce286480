/*
 * Turns rawData text, given in pieces, into message bytes: each hexadecimal digit fills the high,
 * then the low half of the next byte. Once digits have begun, a blank makes any later digit spoil
 * the whole text. Check gives the verdict after the last piece.
 */
#include "core/formats/raw_data_text.h"

#include "core/text/integer_text.h"

namespace tessel {

void RawDataText::Append(std::string_view piece) {
    if (notHexadecimal_) return;
    for (const char c : piece) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            blankAfterDigits_ = digits_ != 0;
            continue;
        }
        const int nibble = integer_text::HexDigitValue(c);
        if (nibble < 0 || blankAfterDigits_) {
            notHexadecimal_ = true;
            return;
        }
        // Digits past the buffer are still counted, so Check can tell an odd length; kept_ moves
        // only on a low half, so "abc" keeps one byte.
        const std::size_t byte = digits_ / 2;
        if (byte < bytes_.size()) {
            if (digits_ % 2 == 0) {
                bytes_[byte] = static_cast<std::uint8_t>(nibble << 4);
            } else {
                bytes_[byte] = static_cast<std::uint8_t>(bytes_[byte] | nibble);
                kept_ = byte + 1;
            }
        }
        ++digits_;
    }
}

RawDataText::Verdict RawDataText::Check() const {
    if (notHexadecimal_) return Verdict::NotHexadecimal;
    if (digits_ == 0) return Verdict::Empty;
    if (digits_ % 2 != 0) return Verdict::OddLength;
    return Verdict::Bytes;
}

}  // namespace tessel
