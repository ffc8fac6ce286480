// Real listings repeat every fix: a PTT sends each message several times per satellite pass, and
// each message repeats the older fixes. Here a manual PTT with an hourly fix sends, once an hour,
// its newest fix and the three before it, and each message arrives three times in its pass; the
// DS listing goes through `tessel convert`, its report through `tessel export`.

#include <gtest/gtest.h>

#include "export_fixture.h"
#include "msgenc/format_writer.h"
#include "msgenc/message_encoder.h"
#include "support/tessel_process.h"

namespace tessel::exports::test {
namespace {

using tessel::test::ReadFile;
using tessel::test::RunTessel;
using tessel::test::TempDir;
using tessel::test::WriteFile;

constexpr std::uint32_t kPtt = 12345;
constexpr std::uint32_t kJuly1 = 1751328000;  // 2025-07-01 00:00:00, day of year 182
constexpr int kPasses = 6;
constexpr int kFixesPerMessage = 4;
constexpr int kArrivals = 3;

// Fix k (k < 0: taken before the first pass) at hour k of July 1st, minute (7k + 3) mod 60.
struct Planned {
    std::int32_t longitude;
    std::int32_t latitude;
    int minute;
};
Planned PlannedFix(int k) {
    return {-1475210 + 137 * k, 652340 - 91 * k, ((7 * k + 3) % 60 + 60) % 60};
}

// Pass p's message: fix p and the fixes p-1, p-2, p-3 as offsets from it.
std::vector<std::uint8_t> MessageOfPass(int p) {
    msgenc::FixMessage m;
    m.format = 1;
    m.length = 27;
    const Planned newest = PlannedFix(p);
    m.longitude = newest.longitude;
    m.latitude = newest.latitude;
    m.dayOfYear = 182;
    m.hour = static_cast<std::uint8_t>(p);
    m.minute = static_cast<std::uint8_t>(newest.minute);
    for (int i = 1; i < kFixesPerMessage; ++i) {
        const Planned older = PlannedFix(p - i);
        m.laterFixes.push_back({older.longitude - newest.longitude, older.latitude - newest.latitude,
                                static_cast<std::uint8_t>(older.minute), false});
    }
    auto bytes = msgenc::EncodeFixMessage(m);
    bytes.insert(bytes.begin(), 0x17);  // an ID below 32768 sends a byte more
    return bytes;
}

// Pass p at p:40, its arrivals a minute apart.
std::uint32_t ArrivalTime(int p, int arrival) {
    return kJuly1 + static_cast<std::uint32_t>(p * 3600 + 40 * 60 + arrival * 60);
}

class ExportRepeats : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(msgenc::FixCapacity(1, 27), static_cast<unsigned>(kFixesPerMessage));
        std::vector<std::string> lines{msgenc::DsHeaderLine(kPtt)};
        for (int p = 0; p < kPasses; ++p) {
            for (int arrival = 0; arrival < kArrivals; ++arrival) {
                for (auto& line : msgenc::DsTransmissionLines(ArrivalTime(p, arrival), MessageOfPass(p), false)) {
                    lines.push_back(std::move(line));
                }
            }
        }
        std::string listing;
        for (const auto& line : lines) listing += line + "\r\n";
        WriteFile(dir_ / "passes.ds", listing);
        WriteFile(dir_ / "Tessel.ini", "[ReportProperties]\nFolder=" + (dir_ / "reports").string() +
                                           "\nFileGen=Unique\nFileType=TSV\n[PTTProperties]\nPTT12345=USER,Yes,12345,"
                                           "0000000,1,hours,0,0\n");
        std::filesystem::create_directory(dir_ / "reports");
        const auto run = RunTessel({"convert", "--settings", (dir_ / "Tessel.ini").string(), "--coordinates", "signed",
                                    (dir_ / "passes.ds").string()});
        ASSERT_EQ(run.status, 0) << run.err;
    }

    TempDir dir_;
};

TEST_F(ExportRepeats, EveryFixOnceSeenAsOftenAsRowsCarriedIt) {
    // The report: every arrival of every message, four rows each.
    const auto rows = GoodFixesOf(dir_ / "reports");
    int rowCount = 0;
    for (const auto& [fix, count] : rows) rowCount += count;
    ASSERT_EQ(rowCount, kPasses * kArrivals * kFixesPerMessage);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(kPasses + kFixesPerMessage - 1));

    const auto output = dir_ / "fixes.csv";
    const auto run = RunTessel({"export", "-o", output.string(), (dir_ / "reports").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto layers = ReadExport(output);
    ASSERT_EQ(layers.size(), 1u);
    const auto& exported = layers[0].features;
    ASSERT_EQ(exported.size(), rows.size());
    const auto fixes = ExportedFixes(layers);
    for (std::size_t i = 0; i < exported.size(); ++i) {
        const int k = static_cast<int>(i) - (kFixesPerMessage - 1);  // in time order
        SCOPED_TRACE("fix " + std::to_string(k));
        const Planned planned = PlannedFix(k);
        EXPECT_DOUBLE_EQ(fixes[i].longitude, planned.longitude / 10000.0);
        EXPECT_DOUBLE_EQ(fixes[i].latitude, planned.latitude / 10000.0);
        // The passes whose message carried it, each three times.
        const int firstPass = std::max(k, 0);
        const int lastPass = std::min(k + kFixesPerMessage - 1, kPasses - 1);
        const auto& f = exported[i].fields;
        EXPECT_EQ(f.at("seen"), std::to_string((lastPass - firstPass + 1) * kArrivals));
        EXPECT_EQ(rows.at(fixes[i]), (lastPass - firstPass + 1) * kArrivals);
        char first[40];
        char last[40];
        std::snprintf(first, sizeof first, "2025-07-01 %02d:40:00.000", firstPass);
        std::snprintf(last, sizeof last, "2025-07-01 %02d:42:00.000", lastPass);
        EXPECT_EQ(f.at("first-transmission"), first);
        EXPECT_EQ(f.at("last-transmission"), last);
        EXPECT_EQ(f.at("event-id"), std::to_string(i + 1));
    }

    // The oldest fix came only in the first pass and the newest only in the last: three times
    // each, fewer than --min-seen 4.
    const auto fewer = RunTessel({"export", "--min-seen", "4", (dir_ / "reports").string()});
    ASSERT_EQ(fewer.status, 0) << fewer.err;
    EXPECT_EQ(std::count(fewer.out.begin(), fewer.out.end(), '\n'), static_cast<long>(1 + rows.size() - 2));
    EXPECT_NE(fewer.err.find("2 fixes seen fewer than 4 times left out."), std::string::npos) << fewer.err;
}

}  // namespace
}  // namespace tessel::exports::test
