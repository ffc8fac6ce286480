#pragma once
// What the fuzz targets share: a temporary folder, the settings files and registry they decode
// with (built once per process), a reader that holds one message, and the check that every row
// would make a whole report line.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "core/decode/converted_row.h"
#include "core/formats/protocol.h"
#include "core/registry/ptt_registry.h"
#include "core/registry/settings_store.h"

namespace tessel::fuzz {

// Stops the process with a message that names the broken rule; the fuzzer records the input.
[[noreturn]] void Fail(std::string_view rule);
inline void Require(bool holds, std::string_view rule) {
    if (!holds) Fail(rule);
}

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

void WriteBytes(const std::filesystem::path& path, std::string_view bytes);

// Settings with declared PTTs: manual ones of every encryption type and fix interval unit, and
// .ppf ones. With `schedules`, more .ppf PTTs: relative and anchored schedules, a scheduler start
// time, each encryption type.
class FuzzRegistry {
public:
    explicit FuzzRegistry(bool schedules);

    PttRegistry& Registry() { return *registry_; }
    // 0: the defaults; 1: signed coordinates and a negative search window; 2: the widest window.
    const SettingsStore& Settings(unsigned variant) const { return *settings_[variant % 3]; }
    // The PTT ID of record `choice` (taken modulo the count).
    std::uint32_t PttId(unsigned choice) const;
    const std::filesystem::path& Folder() const { return folder_.Path(); }

private:
    TempFolder folder_;
    std::unique_ptr<SettingsStore> settings_[3];
    std::unique_ptr<PttRegistry> registry_;
};

// A reader that holds the message it is given, as a reader does at the end of a transmission.
class HeldMessage final : public Protocol {
public:
    void Hold(std::uint32_t pttId, std::uint32_t txTime, std::span<const std::uint8_t> bytes);
    std::span<const std::uint8_t> TakeMessage() override;
};

// Checks each row as the report writer would write it: nine fields, no separator or line break
// inside a field, a fix number within a message's six.
class RowChecker final : public RowSink {
public:
    void AddTableRow(const ConvertedRow& row) override;
    void QueueReportRow(const ConvertedRow& row) override;
    std::size_t Rows() const { return rows_; }

private:
    std::size_t rows_ = 0;
};

}  // namespace tessel::fuzz
