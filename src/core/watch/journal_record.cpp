/*
 * Writes and reads one journal line. FormatRecord escapes the path and prints the modification
 * time as seconds and nine nanosecond digits. ParseRecord reverses this and rejects any line that
 * is not exactly such a record: TakeNumber reads each unsigned field up to its separator, and
 * UnescapedPath undoes the escaping of the last, nonempty path.
 */
#include "core/watch/journal_record.h"

#include <charconv>
#include <cstdint>

namespace tessel::watch {
namespace {

constexpr std::string_view kConverted = "converted ";
constexpr std::string_view kGone = "gone ";
constexpr std::int64_t kNsPerSecond = 1000000000;

std::string EscapedPath(std::string_view path) {
    std::string out;
    out.reserve(path.size());
    // Only backslash, line feed and carriage return are escaped, so the record stays on one line
    // and blanks in the path are written as they are.
    for (const char c : path) {
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else {
            out += c;
        }
    }
    return out;
}

std::optional<std::string> UnescapedPath(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A raw line break cannot come from FormatRecord, so a line that holds one is no record.
        if (text[i] == '\n' || text[i] == '\r') return std::nullopt;
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // A backslash at the end of the line, or followed by any other character, rejects the
        // line.
        if (++i == text.size()) return std::nullopt;
        switch (text[i]) {
            case '\\':
                out += '\\';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            default:
                return std::nullopt;
        }
    }
    if (out.empty()) return std::nullopt;
    return out;
}

// Digits up to `end` (a blank or '.'), which is passed over; the rest of the text is left in `text`.
template <typename Number>
bool TakeNumber(std::string_view& text, char end, Number& value) {
    const auto stop = text.find(end);
    // An empty field (stop 0) or a missing separator fails, and only digits pass, so a sign is
    // refused here.
    if (stop == 0 || stop == std::string_view::npos) return false;
    const std::string_view digits = text.substr(0, stop);
    if (digits.find_first_not_of("0123456789") != std::string_view::npos) return false;
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || ptr != digits.data() + digits.size()) return false;
    text.remove_prefix(stop + 1);
    return true;
}

}  // namespace

std::string FormatRecord(const JournalRecord& record) {
    if (record.kind == JournalRecord::Kind::Gone) return std::string(kGone) + EscapedPath(record.path) + "\n";
    const FileStamp& s = record.stamp;
    // Seconds rounded down, so that a time before 1970 keeps nanoseconds from 0 to 999999999.
    const std::int64_t seconds = s.mtimeNs / kNsPerSecond - (s.mtimeNs % kNsPerSecond < 0 ? 1 : 0);
    std::string nanos = std::to_string(s.mtimeNs - seconds * kNsPerSecond);
    // The nanoseconds are padded to nine digits, so 250 ns becomes "000000250".
    nanos.insert(0, 9 - nanos.size(), '0');
    return std::string(kConverted) + std::to_string(s.inode) + " " + std::to_string(s.size) + " " +
           std::to_string(seconds) + "." + nanos + " " + EscapedPath(record.path) + "\n";
}

std::optional<JournalRecord> ParseRecord(std::string_view line) {
    JournalRecord record;
    if (line.starts_with(kGone)) {
        record.kind = JournalRecord::Kind::Gone;
        line.remove_prefix(kGone.size());
    } else if (line.starts_with(kConverted)) {
        line.remove_prefix(kConverted.size());
        std::int64_t seconds = 0;
        std::int64_t nanos = 0;
        if (!TakeNumber(line, ' ', record.stamp.inode) || !TakeNumber(line, ' ', record.stamp.size)) {
            return std::nullopt;
        }
        // The sign is taken off here because TakeNumber accepts digits only; the seconds are made
        // negative again below.
        const bool before1970 = line.starts_with('-');
        if (before1970) line.remove_prefix(1);
        // Exactly nine nanosecond digits then a blank must follow the dot: line[9] is checked
        // before the nanoseconds are taken.
        if (!TakeNumber(line, '.', seconds) || line.size() < 10 || line[9] != ' ') return std::nullopt;
        // The bound keeps seconds * kNsPerSecond + nanos within int64, because nanos is below
        // 1000000000.
        if (!TakeNumber(line, ' ', nanos) || seconds > INT64_MAX / kNsPerSecond - 1) return std::nullopt;
        // "-2.500000000" gives -2000000000 + 500000000 = -1500000000, the value of the example
        // above.
        record.stamp.mtimeNs = (before1970 ? -seconds : seconds) * kNsPerSecond + nanos;
    } else {
        return std::nullopt;
    }
    auto path = UnescapedPath(line);
    if (!path) return std::nullopt;
    record.path = std::move(*path);
    return record;
}

}  // namespace tessel::watch
