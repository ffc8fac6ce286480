#pragma once
// Shared by the reader tests: a registry loaded from a real settings file, input files read into
// lines the way the input thread delivers them, and a whole-file run through the reader set.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/formats/protocol.h"
#include "core/formats/reader_set.h"
#include "core/registry/ptt_registry.h"
#include "core/registry/settings_store.h"
#include "support/temp_dir.h"

namespace tessel::test {

// PTT 50000 is reported by the KORU receivers as number 12345 (bits 29-14 of hex ID C0E402D)
// with first message byte 45 (0x2D).
inline constexpr std::string_view kKoruPtt = "PTT50000=USER,Yes,50000,C0E402D,30,minutes,0,0\n";
inline constexpr std::uint32_t kKoruPttId = 50000;

// 2009-07-06 06:58:58, the time most sample transmissions carry.
inline constexpr std::uint32_t kJuly6At065858 = 1246863538;

class TestRegistry {
public:
    explicit TestRegistry(std::string_view entries = kKoruPtt)
        : settings_(WriteIni(dir_, entries)), registry_(settings_) {}

    const PttRegistry& Registry() const { return registry_; }

private:
    static std::filesystem::path WriteIni(const TempDir& dir, std::string_view entries) {
        const auto path = dir / "Tessel.ini";
        WriteFile(path, "[PTTProperties]\n" + std::string(entries));
        return path;
    }

    TempDir dir_;
    SettingsStore settings_;
    PttRegistry registry_;
};

struct Transmission {
    std::uint32_t pttId = 0;
    std::uint32_t txTime = 0;
    std::vector<std::uint8_t> bytes;

    bool operator==(const Transmission&) const = default;
};

inline void PrintTo(const Transmission& t, std::ostream* out) {
    *out << "{ptt " << t.pttId << ", time " << t.txTime << ", bytes";
    for (const auto b : t.bytes) *out << ' ' << unsigned{b};
    *out << '}';
}

// What transmission processing would receive from the reader right now.
inline Transmission Take(Protocol& reader) {
    Transmission t{reader.PttId(), reader.TxTime(), {}};
    const std::span<const std::uint8_t> bytes = reader.TakeMessage();
    t.bytes.assign(bytes.begin(), bytes.end());
    return t;
}

// Lines as the input thread delivers them: LF ends a line, CR is dropped, empty lines are
// skipped, at most 512 characters.
inline std::vector<std::string> ReadLines(const std::filesystem::path& path) {
    std::vector<std::string> lines;
    std::string line;
    auto finish = [&] {
        if (!line.empty()) lines.push_back(line.substr(0, 512));
        line.clear();
    };
    for (const char c : ReadFile(path)) {
        if (c == '\n') {
            finish();
        } else if (c != '\r') {
            line += c;
        }
    }
    finish();
    return lines;
}

inline std::filesystem::path DataFile(std::string_view name) {
    return std::filesystem::path(TESSEL_TEST_DATA) / "formats" / name;
}

struct FileRun {
    std::optional<std::size_t> detectedAt;  // index of the line that identified the format
    std::string summary;
    std::vector<Transmission> transmissions;  // every true ParseLine, then what the end leaves
};

// One input file as the run engine handles it: detection, re-read from the first line, parsing,
// and the transmission still held at the end.
inline FileRun RunFile(ReaderSet& readers, const std::vector<std::string>& lines) {
    FileRun run;
    readers.ResetForNewFile();
    for (std::size_t i = 0; i < lines.size() && !readers.FormatDetected(); ++i) {
        if (auto summary = readers.Identify(lines[i])) {
            run.detectedAt = i;
            run.summary = *summary;
        }
    }
    if (!readers.FormatDetected()) return run;
    Protocol& reader = *readers.Current();
    for (const auto& line : lines) {
        if (reader.ParseLine(line)) run.transmissions.push_back(Take(reader));
    }
    if (reader.HasMessage()) run.transmissions.push_back(Take(reader));
    return run;
}

}  // namespace tessel::test
