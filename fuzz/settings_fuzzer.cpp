// A settings file's bytes as Tessel.ini: the PTT registry loads from it, saves itself back and
// loads again, and the second load must give what the first had; then plain writes must read
// back as written.
//
// What a save keeps of a load: records that share a key (the ID text, names compared without
// regard to case) share one line, where the first stood, with the last one's value; any
// negative scheduler start time is written as none.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/registry/parameter_image.h"
#include "core/registry/ptt_registry.h"
#include "core/registry/settings_store.h"
#include "fuzz_world.h"

namespace {

using namespace tessel;
using tessel::fuzz::Require;

struct Record {
    std::string key;
    std::string source;
    bool process = false;
    bool manual = false;
    std::int32_t pttId = 0;
    std::uint32_t hexId = 0;
    std::uint16_t encryptionType = 0;
    std::uint16_t seed = 0;
    std::uint8_t fixInterval = 0;
    std::uint8_t fixIntervalUnit = 0;
    std::int32_t schedulerStartTime = -1;
    PttParameterImage image{};  // file entries only: a manual image keeps bits a save drops

    bool operator==(const Record&) const = default;
};

std::string LowerAscii(std::string s) {
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

std::vector<Record> Records(const PttRegistry& registry) {
    std::vector<Record> records;
    for (std::size_t i = 0; i < registry.Count(); ++i) {
        Record r;
        r.key = "PTT" + ImageText(registry.ParameterImage(i), ppf::kPttIdOffset);
        r.source = registry.Source(i);
        r.process = registry.Process(i);
        r.manual = registry.IsManual(i);
        r.pttId = registry.PttIdAt(i);
        r.hexId = registry.HexId(i);
        r.encryptionType = registry.EncryptionType(i);
        r.seed = registry.Seed(i);
        r.fixInterval = registry.FixInterval(i);
        r.fixIntervalUnit = registry.FixIntervalUnit(i);
        r.schedulerStartTime = registry.SchedulerStartTime(i) < 0 ? -1 : registry.SchedulerStartTime(i);
        if (!r.manual) r.image = registry.ParameterImage(i);
        records.push_back(std::move(r));
    }
    return records;
}

// A key the settings file keeps as it is given; an odd .ppf's ID text may make one that is not.
bool PlainKey(std::string_view key) {
    return key.find_first_of("\r\n=") == std::string_view::npos &&
           std::string_view(" \t\r\v\f").find(key.back()) == std::string_view::npos;
}

std::vector<Record> AfterSave(const std::vector<Record>& loaded) {
    std::vector<Record> kept;
    for (const Record& r : loaded) {
        bool replaced = false;
        for (Record& k : kept) {
            if (LowerAscii(k.key) == LowerAscii(r.key)) {
                k = r;
                replaced = true;
                break;
            }
        }
        if (!replaced) kept.push_back(r);
    }
    return kept;
}

void CheckWriteReadsBack(SettingsStore& settings, std::string_view section, std::string_view key,
                         std::string_view value) {
    Require(settings.WriteString(section, key, value), "a plain write succeeds");
    Require(settings.ReadString(section, key, "\x01") == value, "a write reads back as written");
    Require(SettingsStore(settings.Path()).ReadString(section, key, "\x01") == value,
            "a write reads back from the file");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::TempFolder folder;
    const auto path = folder.Path() / "Tessel.ini";
    fuzz::WriteBytes(path, std::string_view(reinterpret_cast<const char*>(data), size));

    SettingsStore settings(path);
    Require(!settings.ReadProblem().has_value(), "any bytes in a small regular file are read");
    PttRegistry first(settings);
    const std::vector<Record> loaded = Records(first);
    Require(first.Save(), "a loaded registry saves");
    SettingsStore reread(path);
    const PttRegistry second(reread);
    bool plain = true;
    for (const Record& r : loaded) plain = plain && PlainKey(r.key);
    if (plain) Require(Records(second) == AfterSave(loaded), "a saved registry loads as it was");

    CheckWriteReadsBack(settings, "Options", "Limit", "123");
    CheckWriteReadsBack(settings, "ReportProperties", "Folder", "/data/reports, 2024");
    CheckWriteReadsBack(settings, "Fuzz Section", "A key", "a = value");
    return 0;
}
