/*
 * Builds the shared world for the fuzz targets: a temporary folder removed when it goes out of
 * scope, .ppf files, three settings files that differ only in their [Options] section, and a
 * registry read from the first of them. FuzzRegistry's constructor writes the manual PTT lines,
 * appends the .ppf lines from WritePpfFiles, writes each settings variant, then builds the
 * registry and checks its count. HeldMessage loads a message through the protocol's own append
 * path, and RowChecker holds each report row to the rules a report line needs. Any broken rule
 * ends the process through Fail.
 */
#include "fuzz_world.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "msgenc/ppf_builder.h"

namespace tessel::fuzz {
namespace {

// Rejects comma, tab, CR, LF and NUL, the characters that would split or end a report field; empty
// text passes.
bool CleanText(std::string_view text) {
    for (const char c : text) {
        if (c == ',' || c == '\t' || c == '\r' || c == '\n' || c == '\0') return false;
    }
    return true;
}

// Fills only window slot 0; the other windows keep their defaults.
msgenc::SchedulePeriod Period(bool anchored, std::uint8_t unit, std::uint8_t next, std::uint16_t days,
                              std::uint8_t cycleDays, msgenc::ScheduleWindow window) {
    msgenc::SchedulePeriod p;
    p.anchored = anchored;
    p.intervalUnit = unit;
    p.next = next;
    p.days = days;
    p.cycleDays = cycleDays;
    p.windows[0] = window;
    return p;
}

// The .ppf PTTs; the first is the one of the example data.
std::string WritePpfFiles(const std::filesystem::path& folder, bool schedules) {
    msgenc::PpfContents seal;
    seal.pttId = "40001";
    seal.hexId = 0x0ABCDEF;
    seal.periods = {msgenc::DailyPeriod(1, 60)};
    seal.type2 = true;
    seal.seed = 777;
    // The registry line names the .ppf file by its full path in the temporary folder.
    std::string lines = "PTT40001=" + (folder / "40001.ppf").string() + ",Yes\n";
    if (!msgenc::WritePpfFile(folder / "40001.ppf", seal)) Fail("cannot write 40001.ppf");
    // Without schedules this single .ppf PTT joins the nine manual ones for 10 records; with
    // schedules three more make 13, the counts the constructor requires.
    if (!schedules) return lines;

    // Anchored periods that run over the new year, a window every other day, Type 1.
    msgenc::PpfContents anchored;
    anchored.pttId = "40002";
    anchored.hexId = 0x0123456;
    anchored.periods = {Period(true, 1, 0, 300, 2, {1, 600, 4, 30}), Period(true, 2, 1, 90, 1, {1, 0, 24, 3})};
    anchored.seed = 4242;
    // Relative periods in a loop, one of them without fixes, no encryption, ID below 32768.
    msgenc::PpfContents relative;
    relative.pttId = "1001";
    relative.periods = {Period(false, 2, 0, 3, 1, {1, 0, 24, 2}), Period(false, 1, 0, 2, 0, {}),
                        Period(false, 0, 1, 1, 1, {1, 30, 2, 45})};
    // The schedule ends after its first period; Type 2.
    msgenc::PpfContents ending;
    ending.pttId = "40003";
    ending.periods = {Period(false, 1, 14, 10, 1, {1, 0, 12, 20})};
    ending.type2 = true;
    ending.seed = 1;
    for (const auto* ppf : {&anchored, &relative, &ending}) {
        const auto path = folder / (ppf->pttId + ".ppf");
        if (!msgenc::WritePpfFile(path, *ppf)) Fail("cannot write a .ppf");
    }
    lines += "PTT40002=" + (folder / "40002.ppf").string() + ",Yes,1600000000\n";
    lines += "PTT1001=" + (folder / "1001.ppf").string() + ",Yes\n";
    lines += "PTT40003=" + (folder / "40003.ppf").string() + ",Yes,0\n";
    return lines;
}

}  // namespace

void Fail(std::string_view rule) {
    // %.*s is used because a string_view need not end in NUL; abort lets the fuzzer keep the
    // input.
    std::fprintf(stderr, "fuzz: broken rule: %.*s\n", static_cast<int>(rule.size()), rule.data());
    std::abort();
}

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tessel-fuzz.XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place; on failure the process stops.
    if (::mkdtemp(pattern.data()) == nullptr) Fail("cannot make a temporary folder");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing if the folder cannot be removed.
    std::filesystem::remove_all(path_, ec);
}

void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
    // Binary mode and truncation write the bytes unchanged and replace any earlier content; the
    // stream state is checked after the write.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) Fail("cannot write a file");
}

FuzzRegistry::FuzzRegistry(bool schedules) {
    const std::string ptts =
        "[PTTProperties]\n"
        "PTT12345=USER,Yes,12345,0000000,1,hours,0,0\n"
        "PTT23456=USER,Yes,23456,0000000,1,hours,1,4242\n"
        "PTT123456=USER,Yes,123456,1234567,1,hours,2,31337\n"
        "PTT54321=USER,Yes,54321,0000000,1,hours,0,0\n"
        "PTT40000=USER,Yes,40000,0ABCDE0,30,minutes,1,65535\n"
        "PTT777=USER,Yes,777,0000000,45,seconds,2,2\n"
        "PTT778=USER,Yes,778,0000000,0,seconds,0,0\n"
        "PTT50000=USER,Yes,50000,FFFFFFF,255,days,2,40000\n"
        "PTT9=USER,No,9,0000000,1,hours,0,0\n" +
        WritePpfFiles(folder_.Path(), schedules);
    // Variant 0 has no [Options], variant 1 has signed coordinates and Limit=-3, variant 2 has
    // Limit=99999; each is followed by the same PTT lines.
    const char* const options[3] = {"", "[Options]\nCoordinates=Signed\nLimit=-3\n", "[Options]\nLimit=99999\n"};
    for (unsigned i = 0; i < 3; ++i) {
        const auto path = folder_.Path() / ("Tessel" + std::to_string(i) + ".ini");
        WriteBytes(path, std::string(options[i]) + ptts);
        settings_[i] = std::make_unique<SettingsStore>(path);
    }
    // The registry is read from variant 0 only; the other variants are used only for their
    // options.
    registry_ = std::make_unique<PttRegistry>(*settings_[0]);
    Require(registry_->Count() == (schedules ? 13u : 10u), "every fuzz PTT is registered");
}

std::uint32_t FuzzRegistry::PttId(unsigned choice) const {
    // Taking the choice modulo the count maps any choice to a record; the count is never zero,
    // because the constructor requires 10 or 13.
    return static_cast<std::uint32_t>(registry_->PttIdAt(choice % registry_->Count()));
}

void HeldMessage::Hold(std::uint32_t pttId, std::uint32_t txTime, std::span<const std::uint8_t> bytes) {
    // Reset first so that nothing of a message held earlier remains before the bytes are appended
    // one by one.
    Reset();
    pttId_ = pttId;
    txTime_ = txTime;
    for (const std::uint8_t b : bytes) AppendValue(b);
}

std::span<const std::uint8_t> HeldMessage::TakeMessage() {
    return HandOn(0, length_);
}

void RowChecker::AddTableRow(const ConvertedRow& row) {
    Require(row.fixNumber <= 6, "a table row's fix number is at most 6");
}

void RowChecker::QueueReportRow(const ConvertedRow& row) {
    // Only report rows are counted; table rows are checked but not counted.
    ++rows_;
    Require(row.fixNumber <= 6, "a report row's fix number is at most 6");
    // Checks the eight text fields; the fix number is checked separately as a number.
    for (const std::string* text : {&row.txDate, &row.txTime, &row.pttId, &row.status, &row.fixDate, &row.fixTime,
                                    &row.longitude, &row.latitude}) {
        Require(CleanText(*text), "no separator, line break or NUL inside a report field");
    }
    Require(!row.pttId.empty() && !row.txDate.empty() && !row.txTime.empty() && !row.status.empty(),
            "a report row names its transmission, PTT and status");
}

}  // namespace tessel::fuzz
