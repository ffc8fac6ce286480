#pragma once
// The settings file Tessel.ini, read and written the way the Windows profile functions do:
// section and key names matched without regard to case, a missing key gives the caller's
// default, every write reaches the file at once. Only the first section of a name counts, and
// in it the first key of a name; lines starting with ';' are comments; values are taken as
// written with surrounding blanks removed. A write replaces the file atomically (temporary
// file, then rename), so a crash never leaves a half-written file; values with CR or LF are
// refused. The parsed file is kept between calls and re-read whenever the file changes on disk.
//
// A file that is there but cannot be read (no permission, a folder, a FIFO or a device in its
// place, larger than kMaxFileBytes) is never taken for an empty one: reads keep giving what was
// last read, ReadProblem() says why, and every write is refused until it can be read again. A
// settings file that is a symbolic link is written through to the file it points to.

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tessel {

class SettingsStore {
public:
    explicit SettingsStore(std::filesystem::path path);

    // $XDG_CONFIG_HOME/Kelvane/Tessel/Tessel.ini (default ~/.config/...), its folder created.
    static std::filesystem::path DefaultPath();

    // A settings file is a few KiB, 5 MB with 100,000 PTTs; anything this large is not one.
    static constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;

    const std::filesystem::path& Path() const { return path_; }

    // Empty when the file was read or does not exist; else why it cannot be read ("Is a
    // directory", "Permission denied", "not a regular file (a FIFO)", "larger than 64 MiB").
    std::optional<std::string> ReadProblem() const;
    // Empty after a write that reached the file; else why the last write did not.
    const std::optional<std::string>& WriteProblem() const { return writeProblem_; }

    std::string ReadString(std::string_view section, std::string_view key, std::string_view fallback) const;
    // The whole value as a signed decimal number, else the fallback.
    std::int32_t ReadInt(std::string_view section, std::string_view key, std::int32_t fallback) const;
    // Key names of a section in file order; empty when the section is missing.
    std::vector<std::string> KeyNames(std::string_view section) const;
    // Every key of a section with the value ReadString gives for it, in file order, in one pass
    // (a registry of many thousand PTTs reads in linear time).
    std::vector<std::pair<std::string, std::string>> Entries(std::string_view section) const;

    // A value that reads see instead of the file's, for one run of a command; never written.
    void SetOverride(std::string_view section, std::string_view key, std::string_view value);

    bool WriteString(std::string_view section, std::string_view key, std::string_view value);
    bool WriteInt(std::string_view section, std::string_view key, std::int64_t value);
    bool DeleteKey(std::string_view section, std::string_view key);
    // Every key of the section replaced by these, in one write: as deleting each key and then
    // writing the pairs in order (a key written twice keeps its first place and its last value),
    // comments and blank lines staying where they are. False, and nothing written, when a pair
    // is refused.
    bool ReplaceSection(std::string_view section, const std::vector<std::pair<std::string, std::string>>& entries);

private:
    struct Line {
        std::string raw;      // as in the file, without its line end
        std::string section;  // section header: the name; else empty
        std::string key;      // key line: the name; else empty
        std::string value;    // key line: the trimmed value
        bool isSection = false;
        bool isKey = false;
    };
    struct Stamp {
        dev_t dev = 0;
        ino_t ino = 0;
        off_t size = -1;
        std::int64_t mtimeNs = 0;
        std::int64_t ctimeNs = 0;
        bool exists = false;
        int error = 0;  // why stat() failed, when not for a missing file
        bool operator==(const Stamp&) const = default;
    };

    const std::vector<Line>& Lines() const;
    static Line ParseLine(std::string raw);
    // Index of the first section line of that name, or -1.
    std::ptrdiff_t FindSection(const std::vector<Line>& lines, std::string_view section) const;
    // Index of the first key of that name in the section starting at `sectionLine`, or -1.
    std::ptrdiff_t FindKey(const std::vector<Line>& lines, std::ptrdiff_t sectionLine, std::string_view key) const;
    // False, with the write problem set, when the file cannot be read.
    bool Writable();
    bool Commit(std::vector<Line> lines);
    bool Refuse(std::string problem);
    static bool Acceptable(std::string_view section, std::string_view key, std::string_view value);
    Stamp CurrentStamp() const;

    struct Override {
        std::string section;
        std::string key;
        std::string value;
    };

    std::filesystem::path path_;
    std::vector<Override> overrides_;
    mutable std::vector<Line> lines_;
    mutable Stamp stamp_;
    mutable bool loaded_ = false;
    mutable bool crlf_ = false;
    mutable bool bom_ = false;
    mutable std::optional<std::string> readProblem_;
    std::optional<std::string> writeProblem_;
};

}  // namespace tessel
