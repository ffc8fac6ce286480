#pragma once
// A message that carries GPS fixes. The constructor deciphers it; DecodeFirstFix and then
// DecodeNextFix, once per further fix, fill the texts of one fix at a time.

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "core/decode/decode_options.h"
#include "core/decode/transmission_message.h"
#include "core/registry/parameter_image.h"

namespace tessel {

class PttRegistry;

// What a record needs to know of its PTT; the registry's values for one entry.
struct PttDecoding {
    const PttParameterImage* parameters = nullptr;  // not owned; must outlive the record
    bool isManual = false;
    std::int32_t schedulerStartTime = -1;
    std::uint16_t encryptionType = 0;
    std::uint16_t seed = 0;
};

class GpsFixMessage : public TransmissionMessage {
public:
    static constexpr std::size_t kMaxFixes = 6;

    // Takes the PTT's values from the registry entry at `index`.
    GpsFixMessage(std::span<const std::uint8_t> message, std::uint32_t txTime, const PttRegistry& registry,
                  std::size_t index, const DecodeOptions& options);
    GpsFixMessage(std::span<const std::uint8_t> message, std::uint32_t txTime, const PttDecoding& ptt,
                  const DecodeOptions& options);

    static bool HasGpsLength(std::size_t length);
    bool HasGpsLength() const { return HasGpsLength(length_); }
    // A GPS length, a first bit of 0 and a known transmission time.
    bool IsGpsMessage() const;

    // Each returns true when it produced a fix.
    bool DecodeFirstFix();
    bool DecodeNextFix();
    // Scheduled times of fixes 1..6 and the time of fix 1 from its day, hour and minute.
    void ComputeFixTimes(std::uint32_t txTime, unsigned dayOfYear, unsigned hour, unsigned minute);
    // 0 when the message starts with a valid fix-1 block; else the fault bits of FirstFixFaults.
    std::uint16_t CheckFix();

    std::uint32_t ReadBits(unsigned width, bool restart = false);
    void CrcBits(std::uint32_t value, unsigned width);

    std::uint16_t FixCount() const { return fixCount_; }
    std::uint16_t Format() const { return format_; }
    std::uint16_t CurrentFix() const { return currentFix_; }
    bool IsUnrecoverable() const { return unrecoverable_; }
    bool IsAlphanumeric() const { return alphanumeric_; }
    std::int32_t Longitude() const { return longitude_; }
    std::int32_t Latitude() const { return latitude_; }
    std::int32_t FirstFixTime() const { return firstFixTime_; }
    const std::array<std::int32_t, kMaxFixes>& FixTimes() const { return fixTimes_; }
    std::span<const std::uint8_t> Backup() const { return {backup_.data(), length_}; }

    const std::string& StatusText() const { return status_; }
    const std::string& FixDateText() const { return fixDate_; }
    // Made when asked: the table and the reports do not show them.
    std::string FixDayOfYearText() const;
    const std::string& FixTimeText() const { return fixTime_; }
    const std::string& LongitudeText() const { return longitudeText_; }
    const std::string& LatitudeText() const { return latitudeText_; }
    std::string CrcComputedText() const;
    std::string CrcReceivedText() const;

private:
    void Decipher(std::uint16_t encryptionType, std::uint16_t seed, std::int32_t searchLimit);
    void DecipherType2(std::uint16_t seed, std::int32_t searchLimit);
    void ClearTexts();
    void SetFixTexts(std::uint32_t time);
    void ScheduledFixTimes(std::uint32_t t0);

    bool isManual_ = false;
    bool unrecoverable_ = false;
    bool alphanumeric_ = true;
    std::array<std::uint8_t, kMaxLength> backup_{};
    std::uint8_t crc_ = 0;
    std::int32_t longitude_ = 0;
    std::int32_t latitude_ = 0;
    std::array<std::int32_t, kMaxFixes> fixTimes_{-1, -1, -1, -1, -1, -1};
    std::int32_t firstFixTime_ = -1;
    std::int32_t schedulerStartTime_ = -1;
    const PttParameterImage* parameters_ = nullptr;
    std::uint16_t bitCursor_ = 0;
    std::uint16_t fixCount_ = 0;
    std::uint16_t format_ = 0;
    std::uint16_t currentFix_ = 0;
    std::string status_;
    std::string fixDate_;
    // For the texts made when asked: kNoText, kErrorText or the value.
    static constexpr std::int32_t kNoText = -2;
    static constexpr std::int32_t kErrorText = -1;
    std::int32_t fixDayOfYear_ = kNoText;
    std::int32_t crcComputed_ = kNoText;
    std::int32_t crcReceived_ = kNoText;
    std::string fixTime_;
    // The date of the day the last fix fell on: the fixes of a message mostly share it.
    std::uint32_t datedDay_ = 0xFFFFFFFF;
    std::int32_t datedDayOfYear_ = kNoText;
    std::string datedText_;
    std::string spare_;
    std::string longitudeText_;
    std::string latitudeText_;
};

}  // namespace tessel
