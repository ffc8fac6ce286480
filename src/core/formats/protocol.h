#pragma once
// Base of the input readers. A reader is fed one line at a time; it collects the values of one
// transmission with its PTT ID and transmission time, and ParseLine returns true when they are
// complete. TakeMessage then hands the bytes on and empties the reader.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/time/calendar_time.h"

namespace tessel {

class Protocol {
public:
    static constexpr std::size_t kMessageCapacity = 32;

    virtual ~Protocol() = default;

    virtual void Reset();
    virtual bool IdentifyLine(std::string_view line);
    virtual bool ParseLine(std::string_view line);
    virtual std::string FormatName() const;
    // The held bytes (valid until the next ParseLine or Reset); length and value index become 0.
    virtual std::span<const std::uint8_t> TakeMessage();

    bool HasMessage() const { return length_ != 0; }
    std::uint32_t TxTime() const { return txTime_; }
    std::uint32_t PttId() const { return pttId_; }

protected:
    // Values after the 32nd are dropped; the transmission still ends where it otherwise would.
    void AppendValue(std::uint8_t value) {
        if (valueIndex_ < kMessageCapacity) message_[valueIndex_++] = value;
        length_ = valueIndex_;
    }
    bool ValuesHeld() const { return valueIndex_ != 0; }
    void ClearValues() {
        length_ = 0;
        valueIndex_ = 0;
    }
    // Hands on `count` held bytes from `first` and empties the reader.
    std::span<const std::uint8_t> HandOn(std::size_t first, std::size_t count);

    // Keeps a line that starts the next transmission, to be parsed at the next ParseLine.
    void KeepPending(std::string_view line) { pendingLine_.assign(line); }
    // Parses a line kept back by the previous call first, as the reader contract says.
    void ParsePendingLine();

    std::array<std::uint8_t, kMessageCapacity> message_{};
    std::uint16_t length_ = 0;
    std::uint16_t valueIndex_ = 0;
    std::uint32_t txTime_ = kTimeUnknown;
    std::uint32_t pttId_ = 0;
    std::string pendingLine_;

private:
    // The pending line is parsed from here, so that the two buffers keep their capacity.
    std::string pendingScratch_;
};

}  // namespace tessel
