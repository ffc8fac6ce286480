#pragma once
// A PTT's fix schedule replayed plainly, one step at a time as its rules read (no skipping, no
// horizon), and the fix-time search of a parameter-file PTT on top of it: the reference that
// FixSchedule and GpsFixMessage::ComputeFixTimes are checked against.

#include <array>
#include <cstdint>
#include <optional>

#include "core/registry/parameter_image.h"
#include "core/time/calendar_time.h"

namespace tessel::literal {

inline constexpr int kPositioned = 0;
inline constexpr int kEnded = 2;

// Schedule record r as the replay reads it from the parameter image (host form), at image offset
// 240 + 48r; bytes past the image read 0.
struct ScheduleRecord {
    bool anchored = false;
    unsigned unit = 0;
    unsigned next = 0;
    unsigned days = 0;
    unsigned cycleDays = 0;
    std::array<unsigned, 3> windowDay{};
    std::array<unsigned, 3> windowStart{};
    std::array<unsigned, 3> windowHours{};
    std::array<unsigned, 3> windowInterval{};

    static ScheduleRecord Read(const PttParameterImage& image, unsigned r);
};

// Every replay step spends one of `budget` steps; once they are spent the replay reports
// kEnded and OverBudget() tells that its results mean nothing.
class LiteralFixSchedule {
public:
    explicit LiteralFixSchedule(std::uint64_t budget) : budget_(budget) {}

    int Restart(std::uint32_t t, const PttParameterImage& image);
    int NextFixTime(std::uint32_t t);
    std::uint32_t Candidate() const { return candidate_; }
    bool OverBudget() const { return overBudget_; }

private:
    int Normalise();
    int Check() const;
    int AdvancePeriod();
    void FindAnchoredPeriod();
    void SetPeriodDays();
    void LocateWindow();
    void ResetWindow();
    void NextWindow();
    void SetWindow();
    void SetNow(std::uint32_t t);
    const CalendarTime& NowCalendar();
    unsigned NextRecord(unsigned q) const;
    unsigned NextAnchored(unsigned q) const;
    const ScheduleRecord& Record(unsigned r) const { return records_[r]; }

    // Records 0-11, and past them where a next code of 15 leads (14).
    std::array<ScheduleRecord, 16> records_{};
    std::uint8_t period_ = 0;
    std::uint8_t previousPeriod_ = 0;
    std::uint8_t window_ = 0;
    std::uint16_t cycle_ = 0;
    std::uint16_t periodStartDay_ = 0;
    std::uint16_t periodEndDay_ = 0;
    std::uint32_t windowStart_ = 0;
    std::uint32_t windowEnd_ = 0;
    bool windowPastTime_ = false;
    std::uint32_t interval_ = 0;
    std::uint32_t candidate_ = 0;
    std::uint32_t now_ = 0;
    std::optional<CalendarTime> nowCalendar_;
    std::uint64_t budget_;
    bool overBudget_ = false;
};

struct FixTimes {
    std::int32_t firstFixTime = -1;
    std::array<std::int32_t, 6> fixTimes{-1, -1, -1, -1, -1, -1};
    bool operator==(const FixTimes&) const = default;
};

// The times of a message's fixes (-1: "Error") for a PTT with this image and scheduler start
// time (negative: none); empty when the replays would take more than `budget` steps.
std::optional<FixTimes> ComputeFixTimes(const PttParameterImage& image, std::int32_t schedulerStartTime,
                                        unsigned fixCount, std::uint32_t txTime, unsigned dayOfYear, unsigned hour,
                                        unsigned minute, std::uint64_t budget);

}  // namespace tessel::literal
