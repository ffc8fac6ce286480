#pragma once
// Reads the line-error marks that the tty driver puts into the byte stream when PARMRK is set
// (and ISTRIP is not):
//
//   \377 \377     a received 0xFF
//   \377 \0 \0    a break (also how a framing error on a 0x00 byte reads)
//   \377 \0 X     X received with a framing or parity error
//
// A mark may be split across reads, so the decoder keeps its place between chunks. The port
// runs without parity, so a marked byte is reported as a framing error; the marked byte
// itself belongs to the broken line and is not passed on. Consecutive marks merge into one
// error item.

#include <cstdint>
#include <span>
#include <vector>

namespace tessel {

class ErrorMarkDecoder {
public:
    struct Item {
        std::uint32_t errors = 0;  // line-error flags; 0 for a data byte
        char byte = 0;             // the data byte when errors is 0

        bool operator==(const Item&) const = default;
    };

    // Appends the items that `chunk` completes to `out`.
    void Feed(std::span<const unsigned char> chunk, std::vector<Item>& out);

private:
    enum class State { kData, kAfterEscape, kAfterMark };

    static void AddError(std::vector<Item>& out, std::uint32_t errors);

    State state_ = State::kData;
};

}  // namespace tessel
