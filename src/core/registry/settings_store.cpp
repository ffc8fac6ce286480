/*
 * Keeps the settings file as a cached list of parsed lines, which every read and write goes
 * through. Lines() stats the file on each call and parses it again only when the stamp (device,
 * inode, size, modification and change times) differs from the last one; when stat or the read
 * fails, the old lines stay. Reads look at the in-memory overrides first, then at the first
 * matching section and key, with names compared under ASCII case folding. Each write checks
 * through Writable() that the file was read, edits a copy of the lines and hands it to Commit(),
 * which writes the text with the file's line ending and BOM and then takes the copy and the new
 * stamp as the cache.
 */
#include "core/registry/settings_store.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "core/posix/regular_file_reader.h"
#include "core/registry/atomic_file_writer.h"
#include "core/registry/entry_fields.h"
#include "core/text/ascii_text.h"

namespace tessel {
namespace {

constexpr std::string_view kBlanks = " \t\r\v\f";

// Gives an empty view when the text is all blanks, else the span from the first to the last
// non-blank, so "  a b \r" becomes "a b".
std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(kBlanks);
    return s.substr(first, last - first + 1);
}

// Only A–Z are folded, so other bytes, UTF-8 ones included, must match exactly, and texts of
// different lengths never match.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Settings are C texts: a NUL ends them.
std::string_view UpToNul(std::string_view s) {
    // When there is no NUL, find gives npos and substr(0, npos) keeps the whole text.
    return s.substr(0, s.find('\0'));
}

bool HasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

constexpr const char* kRefusedText =
    "a name or value the settings file cannot hold (a line break, or a bracket or '=' in a name)";

}  // namespace

SettingsStore::SettingsStore(std::filesystem::path path) : path_(std::move(path)) {}

std::filesystem::path SettingsStore::DefaultPath() {
    std::filesystem::path base;
    // XDG_CONFIG_HOME counts only when it is an absolute path, so an empty or relative value falls
    // through to HOME.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && xdg[0] == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        base = std::filesystem::path(home) / ".config";
    }
    if (base.empty()) return "Tessel.ini";  // no settings folder: the file name alone
    const auto folder = base / "Kelvane" / "Tessel";
    std::error_code ec;
    // Errors in creating the folder are dropped, and the path is returned either way.
    std::filesystem::create_directories(folder, ec);
    return folder / "Tessel.ini";
}

SettingsStore::Stamp SettingsStore::CurrentStamp() const {
    Stamp s;
    struct stat st {};
    if (::stat(path_.c_str(), &st) != 0) {
        // A missing file (ENOENT, or ENOTDIR when a part of the path is a file) is not an error:
        // the stamp stays non-existent with error 0, and Lines() reads it as an empty file. Any
        // other errno is kept so that Lines() can report it.
        if (errno != ENOENT && errno != ENOTDIR) s.error = errno;
        return s;
    }
    s.exists = true;
    s.dev = st.st_dev;
    s.ino = st.st_ino;
    s.size = st.st_size;
    // Times are kept in nanoseconds, so a rewrite within the same second still changes the stamp
    // wherever the file system records sub-second times.
    s.mtimeNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.ctimeNs = static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return s;
}

// The text is first cut at a NUL and trimmed. A header's name runs up to the first ']', or to the
// end when there is none, so "[ Options " gives "Options". A key line splits at the first '=', so
// "Limit = a=b " gives key "Limit" and value "a=b". Comments, blank lines, lines without '=' and
// lines with an empty key are neither a section nor a key, but they keep their raw text, so a
// write puts them back unchanged.
SettingsStore::Line SettingsStore::ParseLine(std::string raw) {
    Line line;
    const std::string_view text = Trim(UpToNul(raw));
    if (!text.empty() && text.front() == '[') {
        const auto close = text.find(']');
        line.isSection = true;
        line.section =
            std::string(Trim(text.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1)));
    } else if (!text.empty() && text.front() != ';') {
        const auto eq = text.find('=');
        if (eq != std::string_view::npos) {
            const auto key = Trim(text.substr(0, eq));
            if (!key.empty()) {
                line.isKey = true;
                line.key = std::string(key);
                line.value = std::string(Trim(text.substr(eq + 1)));
            }
        }
    }
    line.raw = std::move(raw);
    return line;
}

const std::vector<SettingsStore::Line>& SettingsStore::Lines() const {
    const Stamp now = CurrentStamp();
    if (loaded_ && now == stamp_) return lines_;
    // The stamp and loaded_ are set before the read, so a failed stat or a refused read is not
    // tried again until the stamp changes; until then callers get the lines of the last good read.
    stamp_ = now;
    loaded_ = true;
    if (now.error != 0) {
        readProblem_ = std::strerror(now.error);
        return lines_;  // what was read last stands
    }
    // A missing file is not opened; the lines are parsed from a default-constructed result.
    const RegularFileRead read =
        now.exists ? ReadRegularFile(path_, kMaxFileBytes, LimitRule::Refuse) : RegularFileRead{};
    if (read.outcome == RegularFileRead::Outcome::Refused) {
        readProblem_ = read.problem;
        return lines_;
    }
    // The problem, the line ending and the BOM are all taken anew from each successful read.
    readProblem_.reset();
    lines_.clear();
    crlf_ = false;
    bom_ = false;
    std::string_view content = read.bytes;
    // The UTF-8 byte order mark is removed before parsing and remembered, so that Commit writes it
    // back.
    if (content.starts_with("\xEF\xBB\xBF")) {
        bom_ = true;
        content.remove_prefix(3);
    }
    std::size_t start = 0;
    bool first = true;
    // The text is split at LF. A final LF gives no empty last line, because the loop stops once
    // start reaches the size, so "a\nb\n" gives two lines and empty content gives none.
    while (start < content.size()) {
        auto end = content.find('\n', start);
        if (end == std::string_view::npos) end = content.size();
        std::string raw(content.substr(start, end - start));
        if (!raw.empty() && raw.back() == '\r') {
            raw.pop_back();
            // Only the first line decides the ending of the whole file. CRs at the end of later
            // lines are removed too, but they leave crlf_ unchanged.
            if (first) crlf_ = true;
        }
        first = false;
        lines_.push_back(ParseLine(std::move(raw)));
        start = end + 1;
    }
    return lines_;
}

std::optional<std::string> SettingsStore::ReadProblem() const {
    // Called only so that the stamp is checked and readProblem_ brought up to date.
    Lines();
    return readProblem_;
}

std::ptrdiff_t SettingsStore::FindSection(const std::vector<Line>& lines, std::string_view section) const {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].isSection && SameName(lines[i].section, section)) return static_cast<std::ptrdiff_t>(i);
    }
    return -1;
}

std::ptrdiff_t SettingsStore::FindKey(const std::vector<Line>& lines, std::ptrdiff_t sectionLine,
                                      std::string_view key) const {
    if (sectionLine < 0) return -1;
    // The scan stops at the next section header, so a second section of the same name is never
    // searched.
    for (std::size_t i = static_cast<std::size_t>(sectionLine) + 1; i < lines.size() && !lines[i].isSection; ++i) {
        if (lines[i].isKey && SameName(lines[i].key, key)) return static_cast<std::ptrdiff_t>(i);
    }
    return -1;
}

void SettingsStore::SetOverride(std::string_view section, std::string_view key, std::string_view value) {
    // An override for a pair that already has one, compared without regard to case, replaces its
    // value, so the list holds at most one override for each pair.
    for (auto& o : overrides_) {
        if (SameName(o.section, section) && SameName(o.key, key)) {
            o.value = std::string(value);
            return;
        }
    }
    overrides_.push_back({std::string(section), std::string(key), std::string(value)});
}

std::string SettingsStore::ReadString(std::string_view section, std::string_view key, std::string_view fallback) const {
    for (const auto& o : overrides_) {
        // Overrides are checked before the file, so reading an overridden key never stats the
        // file.
        if (SameName(o.section, section) && SameName(o.key, key)) return o.value;
    }
    const auto& lines = Lines();
    const auto at = FindKey(lines, FindSection(lines, section), key);
    if (at < 0) return std::string(fallback);
    return lines[static_cast<std::size_t>(at)].value;
}

std::int32_t SettingsStore::ReadInt(std::string_view section, std::string_view key, std::int32_t fallback) const {
    // A missing key passes an empty text to WholeNumber, and the fallback applies whenever it
    // gives no value.
    return WholeNumber(ReadString(section, key, "")).value_or(fallback);
}

std::vector<std::string> SettingsStore::KeyNames(std::string_view section) const {
    std::vector<std::string> names;
    // Built from Entries, so a repeated name appears once, with its first spelling.
    for (auto& entry : Entries(section)) names.push_back(std::move(entry.first));
    return names;
}

std::vector<std::pair<std::string, std::string>> SettingsStore::Entries(std::string_view section) const {
    const auto& lines = Lines();
    std::vector<std::pair<std::string, std::string>> entries;
    const auto start = FindSection(lines, section);
    if (start < 0) return entries;
    // Only the first key of a name counts.
    std::unordered_set<std::string> seen;
    for (std::size_t i = static_cast<std::size_t>(start) + 1; i < lines.size() && !lines[i].isSection; ++i) {
        // Names are lowercased for the seen-set, so "Limit" and "LIMIT" count as one name, and the
        // first line's spelling and value are kept.
        if (!lines[i].isKey || !seen.insert(LowerAscii(lines[i].key)).second) continue;
        entries.emplace_back(lines[i].key, lines[i].value);
    }
    // Overrides only change keys found in the file; an override for a key the section lacks adds
    // no entry here, although ReadString would return it.
    for (auto& [key, value] : entries) {
        for (const auto& o : overrides_) {
            if (SameName(o.section, section) && SameName(o.key, key)) value = o.value;
        }
    }
    return entries;
}

bool SettingsStore::Acceptable(std::string_view section, std::string_view key, std::string_view value) {
    // A ']' in a section name or a '=' in a key would be parsed back as a different name, and a
    // key starting with ';' or '[' would come back as a comment or a header. A value may contain
    // '=', since a key line splits at the first one.
    if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value)) return false;
    return !section.empty() && !key.empty() && section.find(']') == std::string_view::npos &&
           key.find('=') == std::string_view::npos && key.front() != ';' && key.front() != '[';
}

bool SettingsStore::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    if (!Acceptable(section, key, value)) return Refuse(kRefusedText);
    if (!Writable()) return false;
    // A copy is edited, so lines_ stays as it was when the commit fails.
    std::vector<Line> lines = Lines();
    std::string raw = std::string(key) + "=" + std::string(value);
    const auto sectionLine = FindSection(lines, section);
    // A missing section is added at the end of the file, with the key as its only line.
    if (sectionLine < 0) {
        lines.push_back(ParseLine("[" + std::string(section) + "]"));
        lines.push_back(ParseLine(std::move(raw)));
        return Commit(std::move(lines));
    }
    const auto keyLine = FindKey(lines, sectionLine, key);
    if (keyLine >= 0) {
        // The whole line is rebuilt from "key=value", so its old spacing goes and the caller's
        // spelling of the name replaces the file's.
        lines[static_cast<std::size_t>(keyLine)] = ParseLine(std::move(raw));
        return Commit(std::move(lines));
    }
    // A new key goes after the section's last key, before any blank lines that end the section.
    std::size_t insertAt = static_cast<std::size_t>(sectionLine) + 1;
    for (std::size_t i = insertAt; i < lines.size() && !lines[i].isSection; ++i) {
        // Comments count as text. With the section header at 3, keys at 4 and 5, a comment at 6, a
        // blank line at 7 and the next header at 8, the insert goes at 7.
        if (!Trim(lines[i].raw).empty()) insertAt = i + 1;
    }
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), ParseLine(std::move(raw)));
    return Commit(std::move(lines));
}

bool SettingsStore::WriteInt(std::string_view section, std::string_view key, std::int64_t value) {
    return WriteString(section, key, std::to_string(value));
}

bool SettingsStore::DeleteKey(std::string_view section, std::string_view key) {
    if (!Writable()) return false;
    std::vector<Line> lines = Lines();
    const auto keyLine = FindKey(lines, FindSection(lines, section), key);
    // A missing key is a success that writes nothing and clears the last write problem. Only the
    // first key of the name is erased, so a later duplicate of it becomes the one read.
    if (keyLine < 0) {
        writeProblem_.reset();
        return true;
    }
    lines.erase(lines.begin() + keyLine);
    return Commit(std::move(lines));
}

bool SettingsStore::ReplaceSection(std::string_view section,
                                   const std::vector<std::pair<std::string, std::string>>& entries) {
    for (const auto& [key, value] : entries) {
        if (!Acceptable(section, key, value)) return Refuse(kRefusedText);
    }
    if (!Writable()) return false;
    std::vector<Line> lines = Lines();
    auto sectionLine = FindSection(lines, section);
    if (sectionLine < 0) {
        // A missing section with nothing to put in it needs no write.
        if (entries.empty()) {
            writeProblem_.reset();
            return true;
        }
        lines.push_back(ParseLine("[" + std::string(section) + "]"));
        sectionLine = static_cast<std::ptrdiff_t>(lines.size()) - 1;
    }
    // Out with every key line of the section; new keys go after its last remaining text.
    std::size_t end = static_cast<std::size_t>(sectionLine) + 1;
    // Erasing moves the following lines down onto `end`, so `end` only advances past non-key
    // lines. It stops at the next header or at the end of the file, which marks where the section
    // now ends.
    while (end < lines.size() && !lines[end].isSection) {
        if (lines[end].isKey) {
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(end));
        } else {
            ++end;
        }
    }
    // Take [S], a=1, ;c, b=2, a blank line, [T]: after the removal the lines are [S], ;c, blank,
    // [T], with end 3, and insertAt becomes 2, just after the comment.
    std::size_t insertAt = static_cast<std::size_t>(sectionLine) + 1;
    for (std::size_t i = insertAt; i < end; ++i) {
        if (!Trim(lines[i].raw).empty()) insertAt = i + 1;
    }
    std::vector<Line> keys;
    std::unordered_map<std::string, std::size_t> keyAt;
    for (const auto& entry : entries) {
        Line line = ParseLine(entry.first + "=" + entry.second);
        // Lowercased names map to their slot, so (A,1), (b,2), (a,3) gives "a=3" in the first slot
        // and then "b=2".
        const auto [at, added] = keyAt.emplace(LowerAscii(entry.first), keys.size());
        if (added) {
            keys.push_back(std::move(line));
        } else {
            keys[at->second] = std::move(line);
        }
    }
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), std::make_move_iterator(keys.begin()),
                 std::make_move_iterator(keys.end()));
    return Commit(std::move(lines));
}

bool SettingsStore::Refuse(std::string problem) {
    writeProblem_ = std::move(problem);
    return false;
}

bool SettingsStore::Writable() {
    // A file that exists but cannot be read blocks every write, so it is never replaced by a file
    // built from the cached or empty lines.
    if (const auto problem = ReadProblem()) return Refuse("the file cannot be read (" + *problem + ")");
    return true;
}

bool SettingsStore::Commit(std::vector<Line> lines) {
    // Every line is written with the first line's ending, so mixed endings become one. For a file
    // that did not exist, the flags were cleared at the last parse, which gives LF and no BOM.
    const char* eol = crlf_ ? "\r\n" : "\n";
    std::string content = bom_ ? "\xEF\xBB\xBF" : "";
    for (const auto& line : lines) {
        content += line.raw;
        content += eol;
    }
    // A file that the next read would refuse is not written.
    if (content.size() > kMaxFileBytes) {
        // kMaxFileBytes >> 20 turns the byte limit into MiB: 64 for 64 << 20.
        return Refuse("the settings would be larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB");
    }
    if (auto problem = ReplaceFileContent(path_, content)) return Refuse(std::move(*problem));
    writeProblem_.reset();
    // The edited copy becomes the cache, and the stamp is taken from the new file, so the next
    // Lines() does not parse what was just written. After a failure, both stay as they were.
    lines_ = std::move(lines);
    stamp_ = CurrentStamp();
    loaded_ = true;
    return true;
}

}  // namespace tessel
