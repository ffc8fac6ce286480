#pragma once
// Replays a PTT's programmed GPS schedule (the twelve schedule records of its parameter image,
// host form) forward in time, one scheduled fix time per call. One object per replay.

#include <cstdint>
#include <optional>

#include "core/registry/parameter_image.h"
#include "core/time/calendar_time.h"

namespace tessel {

class FixSchedule {
public:
    // Positions the replay on the first scheduled fix after t; empty when the schedule yields
    // no fix. The image must stay unchanged, and alive, while the replay runs. A replay that wants
    // no fix after `horizon` ends as soon as no fix up to it can come any more.
    std::optional<std::uint32_t> Restart(std::uint32_t t, const PttParameterImage& image,
                                         std::uint32_t horizon = 0xFFFFFFFF);
    // As Restart, but a fix at t itself counts: the first scheduled fix at or after t.
    std::optional<std::uint32_t> RestartAtOrAfter(std::uint32_t t, const PttParameterImage& image,
                                                  std::uint32_t horizon = 0xFFFFFFFF);

    // The next scheduled fix after t, one interval or more past the last; empty once the
    // schedule has ended (and from then on).
    std::optional<std::uint32_t> NextFixTime(std::uint32_t t);

    // Passes over fixes of the current window at once, as successive NextFixTime calls would
    // step through them, until `keep` more fixes at or before `limit` remain in the window.
    // Returns how many it passed; the last one passed is the new Position.
    std::uint32_t SkipAhead(std::uint32_t limit, std::uint32_t keep);
    std::uint32_t Position() const { return candidate_; }

private:
    enum class Step { kFix, kEnded };

    std::optional<std::uint32_t> Position(std::uint32_t t, const PttParameterImage& image, std::uint32_t horizon,
                                          bool withT);
    std::optional<std::uint32_t> Result(Step step);
    Step Normalise();
    bool PastHorizon() const;
    Step AdvancePeriod();
    void FindAnchoredPeriod();
    void SetPeriodDays();
    void LocateWindow();
    void ResetWindow();
    void NextWindow();
    void SetWindow();
    void SetNow(std::uint32_t t);
    const CalendarTime& NowCalendar();

    const PttParameterImage* image_ = nullptr;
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
    std::uint32_t horizon_ = 0xFFFFFFFF;
    bool goesBack_ = true;  // an anchored period can take the replay back before a later one
    std::uint32_t now_ = 0;
    CalendarTime nowCalendar_{};  // of now_, worked out when a period or window needs it
    bool nowCalendarStale_ = true;
    bool ended_ = true;
};

}  // namespace tessel
