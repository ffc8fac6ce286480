#pragma once
// The PTT registry: the PTTs the user declared, kept in section "PTTProperties" of the settings
// file. Each record holds the 1176-byte parameter image in host form; a manual entry ("USER")
// fills only its ID text, hex ID, fix interval and unit, Type 2 flag and seed.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/formats/koru_short_id.h"
#include "core/registry/parameter_image.h"

namespace tessel {

class SettingsStore;

struct PttRecord {
    std::uint32_t fixesConverted = 0;
    bool process = true;
    std::int32_t schedulerStartTime = -1;
    PttParameterImage image{};
    std::string source;      // .ppf path, or "USER"
    std::int32_t pttId = 0;  // the ID text's value, converted once: records never change in place
};

class PttRegistry final : public KoruShortIdLookup {
public:
    // Receives the registry's warnings about its settings, each naming its key:
    // "PTT4 (PTTProperties): Sheduler Initialization time error."; the front end shows them.
    using WarningSink = std::function<void(std::string_view)>;

    // Construction loads the registry from the settings file, unless `loadNow` is false (a run
    // loads it at its start anyway).
    explicit PttRegistry(SettingsStore& settings, WarningSink warn = {}, bool loadNow = true);

    // Warns about each entry it skips or cannot take whole; a problem that the previous load
    // reported already is not reported again (a run's start reloads what the window loaded).
    void Load();
    // False when the settings file was not written; the store's WriteProblem() says why.
    [[nodiscard]] bool Save();
    bool Add(std::string_view source, bool process, std::int32_t pttId, std::uint32_t hexId, std::uint8_t fixInterval,
             std::uint8_t fixIntervalUnit, std::uint16_t encryptionType, std::uint16_t seed,
             std::int32_t schedulerStartTime);
    void Clear();
    std::size_t Count() const { return records_.size(); }

    // Index of the first record with that PTT ID, or -1.
    int FindPtt(std::uint32_t pttId, bool* process = nullptr) const;
    // KORU receivers report PTTs of ID 32768 and more by bits 29-14 of the hex ID and its low byte.
    bool ResolveShortId(std::uint16_t receiverNumber, std::uint8_t firstByte, std::uint32_t* pttId = nullptr,
                        bool* process = nullptr) const;
    std::optional<std::uint32_t> LookUpShortId(std::uint16_t receiverNumber, std::uint8_t firstByte) const override;

    bool IsManual(std::size_t index) const;
    std::string Source(std::size_t index) const;
    std::int32_t PttIdAt(std::size_t index) const;
    std::uint32_t HexId(std::size_t index) const;
    bool Process(std::size_t index) const;
    std::uint16_t EncryptionType(std::size_t index) const;
    std::uint16_t Seed(std::size_t index) const;
    std::uint8_t FixInterval(std::size_t index) const;
    std::uint8_t FixIntervalUnit(std::size_t index) const;
    std::int32_t SchedulerStartTime(std::size_t index) const;          // index must be in range
    const PttParameterImage& ParameterImage(std::size_t index) const;  // index must be in range

    // The settings file's entries that the last Load left out (key and value, in file order).
    const std::vector<std::pair<std::string, std::string>>& NotLoaded() const { return notLoaded_; }

    void CountFix(std::uint32_t pttId, std::uint32_t count = 1);
    bool FixesConverted(std::size_t index, std::uint32_t* pttId, std::uint32_t* count) const;

private:
    bool AddRecord(std::string_view source, bool process, std::int32_t pttId, std::uint32_t hexId,
                   std::uint8_t fixInterval, std::uint8_t fixIntervalUnit, std::uint16_t encryptionType,
                   std::uint16_t seed, std::int32_t schedulerStartTime, std::string* problem);
    void Warn(const std::string& key, std::string_view text, std::vector<std::string>& given);

    SettingsStore& settings_;
    WarningSink warn_;
    std::vector<std::unique_ptr<PttRecord>> records_;
    std::unordered_set<std::string> lastWarnings_;
    // Entries of the settings file that did not load (a parameter file out of reach, a broken
    // line): Save keeps them as they are, since nobody saw them to delete them.
    std::vector<std::pair<std::string, std::string>> notLoaded_;
};

}  // namespace tessel
