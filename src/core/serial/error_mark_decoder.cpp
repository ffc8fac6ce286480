/*
 * Turns the byte stream of a port read with PARMRK into items that are either data bytes or line
 * errors. Feed() runs a three-state machine whose state survives between calls, so a mark split
 * across reads is still recognised. Marks become error items through AddError().
 */
#include "core/serial/error_mark_decoder.h"

#include "core/serial/serial_codes.h"

namespace tessel {

namespace {

constexpr unsigned char kEscape = 0xFF;

}  // namespace

void ErrorMarkDecoder::AddError(std::vector<Item>& out, std::uint32_t errors) {
    // A mark directly after an error item ORs its flag into that item. Two marks in a row
    // therefore yield one item carrying both flags, not two.
    if (!out.empty() && out.back().errors != 0) {
        out.back().errors |= errors;
    } else {
        out.push_back(Item{errors, 0});
    }
}

void ErrorMarkDecoder::Feed(std::span<const unsigned char> chunk, std::vector<Item>& out) {
    for (const unsigned char c : chunk) {
        switch (state_) {
            case State::kData:
                if (c == kEscape) {
                    state_ = State::kAfterEscape;
                } else {
                    out.push_back(Item{0, static_cast<char>(c)});
                }
                break;
            case State::kAfterEscape:
                // The doubled 0xFF is the driver's escape for a real 0xFF data byte.
                if (c == kEscape) {
                    out.push_back(Item{0, static_cast<char>(kEscape)});
                    state_ = State::kData;
                } else if (c == 0) {
                    state_ = State::kAfterMark;
                } else {
                    // Not a sequence the driver makes; keep both bytes rather than lose data.
                    out.push_back(Item{0, static_cast<char>(kEscape)});
                    out.push_back(Item{0, static_cast<char>(c)});
                    state_ = State::kData;
                }
                break;
            case State::kAfterMark:
                // The byte after "\377 \0" is consumed and not passed on: 0 means a break, any
                // other value a framing error.
                AddError(out, c == 0 ? kLineErrorBreak : kLineErrorFrame);
                state_ = State::kData;
                break;
        }
    }
}

}  // namespace tessel
