#pragma once
// The text of an Argos `rawData` element: the message bytes, two hexadecimal digits a byte, either
// case. The text may come in pieces (an XML parser hands character data on in chunks); it is
// checked as it comes, and only the bytes a transmission can hold are kept, so a huge element
// costs no memory.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "core/formats/protocol.h"

namespace tessel {

class RawDataText {
public:
    enum class Verdict { Bytes, Empty, OddLength, NotHexadecimal };

    // Blanks around the digits are allowed (pretty-printed files); blanks between them are not.
    void Append(std::string_view piece);
    // Something other than text (an element) inside the rawData.
    void Spoil() { notHexadecimal_ = true; }

    Verdict Check() const;
    // The first kMessageCapacity bytes; the values after them are dropped, as every reader does.
    std::span<const std::uint8_t> Bytes() const { return std::span(bytes_).first(kept_); }

private:
    std::array<std::uint8_t, Protocol::kMessageCapacity> bytes_{};
    std::size_t kept_ = 0;    // whole bytes stored
    std::size_t digits_ = 0;  // every hexadecimal digit seen
    bool blankAfterDigits_ = false;
    bool notHexadecimal_ = false;
};

}  // namespace tessel
