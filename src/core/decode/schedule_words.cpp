/*
 * Turns the schedule records of a parameter image into readable lines by walking the chain of
 * periods from record 0 the way the replay would. DescribeSchedule moves from record to record
 * with NextScheduleRecord and marks each record it visits, so a chain that loops back stops the
 * walk. Each period gets a head line from PeriodHead and indented detail lines from
 * DescribeWindows. The walk also stops at a record whose next code ends the schedule, or after a
 * period that never ends.
 */
#include "core/decode/schedule_words.h"

#include <array>
#include <cstdio>

#include "core/decode/schedule_record.h"

namespace tessel {
namespace {

// Indexed by record.Unit(), which is two bits wide, so the index is always 0..3.
constexpr std::array<const char*, 4> kUnitWords = {"second", "minute", "hour", "day"};
constexpr std::array<const char*, 12> kMonths = {"January", "February", "March",     "April",   "May",      "June",
                                                 "July",    "August",   "September", "October", "November", "December"};
// Common-year month lengths; DateOfDay adds the leap day to February itself.
constexpr std::array<unsigned, 12> kMonthDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Adds "s" unless the count is exactly 1, so Counted(0, "day") gives "0 days".
std::string Counted(unsigned count, const char* word) {
    return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

// Shown numbers are 1-based: record 0 is "period 1".
std::string PeriodName(unsigned record) {
    return "period " + std::to_string(record + 1);
}

// "10 April" for a day of the year; the leap-year form is told apart where it differs.
std::string DateOfDay(unsigned dayOfYear, bool leapYear) {
    // Subtracts month lengths until the day fits; day 100 gives 100-31-28-31 = 10, "10 April", in
    // a common year and 100-31-29-31 = 9, "9 April", in a leap year. Returns empty when the day
    // lies past the year, e.g. 366 in a common year.
    unsigned left = dayOfYear;
    for (unsigned m = 0; m < 12; ++m) {
        const unsigned length = kMonthDays[m] + (m == 1 && leapYear ? 1 : 0);
        if (left <= length) return std::to_string(left) + " " + kMonths[m];
        left -= length;
    }
    return {};
}

std::string DayOfYearText(unsigned day) {
    std::string text = "day " + std::to_string(day) + " of the year";
    // Days outside 1..366 get no calendar date in brackets.
    if (day < 1 || day > 366) return text;
    const std::string common = DateOfDay(day, false);
    const std::string leap = DateOfDay(day, true);
    // Only day 366 is empty in the common form, so it reads "31 December in leap years".
    if (common.empty()) return text + " (" + leap + " in leap years)";
    // Days 1..59 fall before the leap day and give the same date in both forms.
    if (common == leap) return text + " (" + common + ")";
    return text + " (" + common + ", " + leap + " in leap years)";
}

std::string ClockText(unsigned minuteOfDay) {
    char text[16];
    // The hour does not wrap at 24: minute 615 gives "10:15", minute 1500 gives "25:00".
    std::snprintf(text, sizeof text, "%02u:%02u", minuteOfDay / 60, minuteOfDay % 60);
    return text;
}

std::string PeriodHead(const PttParameterImage& image, unsigned r, bool first) {
    const ScheduleRecord record(image, r);
    const bool endless = record.Next() == kNextNeverEnds;
    std::string head = "Period " + std::to_string(r + 1) + ": ";
    if (record.Anchored()) {
        head += "anchored, starts on " + DayOfYearText(record.Days());
        if (endless) return head + ", never ends";
        // NextAnchoredScheduleRecord returns r itself when no other anchored record lies on the
        // chain, which is read as a yearly repeat of this period.
        const unsigned following = NextAnchoredScheduleRecord(image, r);
        if (following == r) return head + ", lasts until the same day of the next year";
        return head + ", ends when " + PeriodName(following) + " starts (day " +
               std::to_string(ScheduleRecord(image, following).Days()) + ")";
    }
    // `first` is true only for the first step of the walk, which is always record 0.
    head += first ? "relative, starts on the day the replay starts" : "relative, starts when the period before it ends";
    return head + (endless ? ", never ends" : ", lasts " + Counted(record.Days(), "day"));
}

void DescribeWindows(const ScheduleRecord& record, std::vector<std::string>& lines) {
    if (record.CycleDays() == 0) {
        lines.push_back("  no cycle: the period takes no fixes and is passed over");
        return;
    }
    lines.push_back("  cycle of " + Counted(record.CycleDays(), "day"));
    bool any = false;
    for (unsigned k = 0; k < 3; ++k) {
        // A window with day 0 is left out, but one with hours 0 is still listed, with its own note
        // below.
        if (record.WindowDay(k) == 0) continue;  // no such window
        any = true;
        std::string line = "  window " + std::to_string(k + 1) + ": day " + std::to_string(record.WindowDay(k)) +
                           " of the cycle, from " + ClockText(record.WindowStart(k));
        if (record.WindowHours(k) == 0) {
            lines.push_back(line + " for 0 hours: takes no fixes");
            continue;
        }
        line += " for " + Counted(record.WindowHours(k), "hour");
        const unsigned interval = record.WindowInterval(k);
        // An interval of 0 does not mean a window without fixes; it is shown as ending the replay.
        line += interval == 0 ? ", fix interval 0: the replay ends at this window"
                              : ", a fix every " + Counted(interval, kUnitWords[record.Unit()]);
        lines.push_back(line);
    }
    if (!any) lines.push_back("  no window: the period takes no fixes");
}

}  // namespace

std::vector<std::string> DescribeSchedule(const PttParameterImage& image) {
    std::vector<std::string> lines;
    if (ScheduleRecord(image, 0).Anchored()) {
        lines.push_back("The replay starts in the anchored period that holds its date.");
    }
    // Record indices from NextScheduleRecord stay within 0..11, so 16 flags cover them; a flag
    // already set ends the loop.
    std::array<bool, 16> listed{};
    unsigned r = 0;
    // The loop ends when the walk returns to a listed record, or at one of the breaks below.
    for (bool first = true; !listed[r]; first = false) {
        listed[r] = true;
        const ScheduleRecord record(image, r);
        if (record.Next() == kNextEnds) {
            // The replay never enters such a period: reaching it ends the schedule.
            lines.push_back("Period " + std::to_string(r + 1) + ": the schedule ends here; no more fixes");
            break;
        }
        lines.push_back(PeriodHead(image, r, first));
        DescribeWindows(record, lines);
        if (record.Next() == kNextNeverEnds) break;
        const unsigned target = NextScheduleRecord(image, r);
        const bool targetAnchored = ScheduleRecord(image, target).Anchored();
        unsigned follower = target;
        // When no anchored record follows the target, NextAnchoredScheduleRecord returns the
        // target itself, and the line names it with no note.
        if (record.Anchored() && !targetAnchored) {
            // After an anchored period the replay goes on to the next anchored one.
            follower = NextAnchoredScheduleRecord(image, target);
            lines.push_back("  then " + PeriodName(follower) +
                            (follower == target ? "" : " (" + PeriodName(target) + ", relative, is passed over)"));
        } else if (!record.Anchored() && targetAnchored) {
            // `follower` stays the target here; the walk goes on from it even though the replay
            // picks whichever anchored period holds the date.
            lines.push_back("  then the anchored period that holds the date, from " + PeriodName(target) + " on");
        } else {
            lines.push_back("  then " + PeriodName(follower));
        }
        // If the follower was already listed, the loop test stops the walk here.
        r = follower;
    }
    return lines;
}

}  // namespace tessel
