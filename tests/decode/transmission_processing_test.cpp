/*
 * Runs ProcessTransmission end to end on encoder-built messages, with a settings file and a
 * parameter file in a temporary directory, and checks the rows the sink receives and the three
 * counters. Each Process call builds a fresh SettingsStore and PttRegistry from the file, so
 * WriteSettings takes effect on the next call. The cases cover which PTTs are processed, the
 * first-byte and length rules, error reports, both encryption types, the Type 2 search window, the
 * coordinate style and a parameter-file PTT's schedule.
 */
#include "core/decode/transmission_processing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/registry/ptt_registry.h"
#include "core/registry/settings_store.h"
#include "core/run/decode_options_reader.h"
#include "decode_fixtures.h"
#include "msgenc/message_encoder.h"
#include "msgenc/ppf_builder.h"
#include "support/temp_dir.h"

namespace tessel {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The same seed as the Type 1 and Type 2 PTTs in the settings, where it is written in decimal as
// 10844.
constexpr std::uint16_t kSeed = 0x2A5C;
const std::uint32_t kSent = test::At(2009, 3, 7, 12, 0, 17);

// The first fix is at 111.8113W 33.3842N on day 66 (7 March 2009) at 10:37. Later fixes change
// longitude, latitude and minute offset by 100, -100 and 1 per fix, and the format and length
// decide how many of them are encoded.
Bytes Fixes(std::uint8_t format, std::size_t length) {
    msgenc::FixMessage m;
    m.format = format;
    m.length = length;
    m.longitude = -1118113;
    m.latitude = 333842;
    m.dayOfYear = 66;
    m.hour = 10;
    m.minute = 37;
    m.laterFixes = {{100, -100, 1}, {200, -200, 2}, {300, -300, 3}, {400, -400, 4}, {500, -500, 5}};
    return msgenc::EncodeFixMessage(m);
}

Bytes Concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes Type1(Bytes bytes) {
    msgenc::EncipherType1(bytes, kSeed);
    return bytes;
}

Bytes Type2(Bytes bytes, std::int32_t clockOffset) {
    msgenc::EncipherType2(bytes, kSeed, kSent + static_cast<std::uint32_t>(clockOffset));
    return bytes;
}

class ProcessTransmissionTest : public ::testing::Test {
protected:
    // PTT 40000 takes its parameters from this file: a daily period with a one-hour interval,
    // unlike the 15-minute PTTs written in the settings.
    void SetUp() override {
        msgenc::PpfContents hourly;
        hourly.pttId = "40000";
        hourly.periods = {msgenc::DailyPeriod(test::kHours, 1)};
        ASSERT_TRUE(msgenc::WritePpfFile(dir_ / "hourly.ppf", hourly));
        WriteSettings("Coordinates=Alphanumeric\n");
    }

    void WriteSettings(const std::string& options) {
        // Each USER line carries the PTT's Yes/No processing flag, its interval and, last, its
        // encryption type and seed; 22222 is marked No.
        test::WriteFile(dir_ / "Tessel.ini", "[Options]\n" + options +
                                                 "[PTTProperties]\n"
                                                 "PTT12345=USER,Yes,12345,0000000,15,minutes,0,0\n"
                                                 "PTT123456=USER,Yes,123456,0000000,15,minutes,0,0\n"
                                                 "PTT22222=USER,No,22222,0000000,15,minutes,0,0\n"
                                                 "PTT40001=USER,Yes,40001,0000000,15,minutes,1,10844\n"
                                                 "PTT40002=USER,Yes,40002,0000000,15,minutes,2,10844\n"
                                                 "PTT40000=" +
                                                 (dir_ / "hourly.ppf").string() + ",Yes\n");
    }

    void Process(const Bytes& bytes, std::uint32_t pttId, std::uint32_t txTime = kSent) {
        SettingsStore settings(dir_ / "Tessel.ini");
        PttRegistry registry(settings);
        test::HeldMessage reader(bytes, pttId, txTime);
        ProcessTransmission(reader, registry, ReadDecodeOptions(settings), sink_, counters_);
        // Each call must consume the held message, whatever the outcome.
        EXPECT_FALSE(reader.HasMessage());
    }

    std::vector<std::string> Statuses() const {
        std::vector<std::string> out;
        for (const auto& row : sink_.report) out.push_back(row.status);
        return out;
    }

    test::TempDir dir_;
    test::RecordingSink sink_;
    TransmissionCounters counters_;
};

struct Case {
    const char* name;
    std::uint32_t pttId;
    Bytes bytes;
    std::vector<std::string> statuses;
    TransmissionCounters counters;
};

TEST_F(ProcessTransmissionTest, Cases) {
    const std::vector<std::string> sixGood(6, "Good");
    // Counters are {examined, processed, fixesConverted}. Each message is examined, an Invalid one
    // is not processed, an error report is processed with no fixes converted, and fixesConverted
    // counts fix rows. A PTT below 32768 loses its first byte, so the 0xFF is dropped; 31 bytes
    // are read as 28; a Type 2 PTT's error report is deciphered with the plain seed, as for Type
    // 1.
    const Case cases[] = {
        {"no message", 123456, {}, {}, {1, 0, 0}},
        {"unregistered PTT", 99999, Fixes(3, 28), {}, {1, 0, 0}},
        {"PTT not to be processed", 22222, Concat({0}, Fixes(0, 11)), {}, {1, 0, 0}},
        {"PTT below 32768 drops the first byte", 12345, Concat({0xFF}, Fixes(0, 11)), {"Good"}, {1, 1, 1}},
        {"31 bytes are taken as 28", 123456, Concat(Fixes(3, 28), {0xFF, 0xFF, 0xFF}), sixGood, {1, 1, 6}},
        {"error report", 123456, msgenc::EncodeErrorReport(3, 7, kSent), {"Err:003-007"}, {1, 1, 0}},
        {"neither fixes nor error report", 123456, Bytes(12, 0), {"Invalid"}, {1, 0, 0}},
        {"first bit set", 123456, Concat({0x80}, Bytes(10, 0)), {"Invalid"}, {1, 0, 0}},
        {"Type 1", 40001, Type1(Fixes(3, 28)), sixGood, {1, 1, 6}},
        {"Type 1 of no GPS length stays enciphered", 40001, Type1(Bytes(12, 0)), {"Invalid"}, {1, 0, 0}},
        {"Type 1 error report", 40001, Type1(msgenc::EncodeErrorReport(3, 7, kSent)), {"Err:003-007"}, {1, 1, 0}},
        {"Type 2, clock 5 s ahead", 40002, Type2(Fixes(3, 28), 5), sixGood, {1, 1, 6}},
        {"Type 2, 11 bytes", 40002, Type2(Fixes(0, 11), -3), {"Good"}, {1, 1, 1}},
        {"Type 2 error report, plain seed",
         40002,
         Type1(msgenc::EncodeErrorReport(3, 7, kSent)),
         {"Err:003-007"},
         {1, 1, 0}},
        {"parameter file PTT", 40000, Fixes(2, 27), std::vector<std::string>(5, "Good"), {1, 1, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sink_ = {};
        counters_ = {};
        Process(c.bytes, c.pttId);
        EXPECT_EQ(Statuses(), c.statuses);
        EXPECT_EQ(sink_.table.size(), c.statuses.size());
        EXPECT_EQ(counters_.examined, c.counters.examined);
        EXPECT_EQ(counters_.processed, c.counters.processed);
        EXPECT_EQ(counters_.fixesConverted, c.counters.fixesConverted);
    }
}

TEST_F(ProcessTransmissionTest, LaterFixesShowTheTransmissionOnlyInTheReport) {
    Process(Fixes(2, 23), 123456);
    ASSERT_EQ(sink_.table.size(), 4u);
    ASSERT_EQ(sink_.report.size(), 4u);
    const ConvertedRow& first = sink_.table[0];
    EXPECT_EQ(first.txDate, "2009.03.07");
    EXPECT_EQ(first.txTime, "12:00:17");
    EXPECT_EQ(first.pttId, "123456");
    EXPECT_EQ(first.fixNumber, 1);
    EXPECT_EQ(first.fixDate, "2009.03.07");
    EXPECT_EQ(first.fixTime, "10:37");
    EXPECT_EQ(first.longitude, "111.8113W");
    EXPECT_EQ(first.latitude, "33.3842N");
    for (std::size_t k = 1; k < 4; ++k) {
        const ConvertedRow& table = sink_.table[k];
        const ConvertedRow& report = sink_.report[k];
        EXPECT_EQ(table.fixNumber, k + 1);
        // In the table only the first row of a transmission carries its date, time and PTT, while
        // the report repeats them on every row.
        EXPECT_EQ(table.txDate + table.txTime + table.pttId, "");
        EXPECT_EQ(report.txDate, "2009.03.07");
        EXPECT_EQ(report.txTime, "12:00:17");
        EXPECT_EQ(report.pttId, "123456");
        for (const ConvertedRow* row : {&table, &report}) {
            EXPECT_EQ(row->status, "Good");
            EXPECT_EQ(row->fixDate, "2009.03.07");
            EXPECT_EQ(row->longitude, report.longitude);
        }
    }
    // Fix 1 at 10:37 falls in the 10:30 slot of the 15-minute interval. Fix 2 is one slot back
    // plus its one-minute offset, at longitude -1118113 + 100 and latitude 333842 - 100.
    EXPECT_EQ(sink_.report[1].fixTime, "10:16");  // 10:15 and one minute
    EXPECT_EQ(sink_.report[1].longitude, "111.8013W");
    EXPECT_EQ(sink_.report[1].latitude, "33.3742N");
    EXPECT_EQ(counters_.examined, 1u);
    EXPECT_EQ(counters_.processed, 1u);
    EXPECT_EQ(counters_.fixesConverted, 4u);
}

TEST_F(ProcessTransmissionTest, ErrorAndInvalidRowsHaveFixNumberZero) {
    // An error report's fix date and time are its own report time, with seconds, not the
    // transmission's.
    Process(msgenc::EncodeErrorReport(3, 7, test::At(2009, 3, 6, 23, 59, 58)), 123456);
    // A non-GPS length with an unknown transmission time gives an Invalid row whose transmission
    // date and time read "Error".
    Process(Bytes(12, 0), 123456, 0xFFFFFFFF);
    ASSERT_EQ(sink_.report.size(), 2u);
    const ConvertedRow& report = sink_.report[0];
    EXPECT_EQ(report.fixNumber, 0);
    EXPECT_EQ(report.status, "Err:003-007");
    EXPECT_EQ(report.fixDate, "2009.03.06");
    EXPECT_EQ(report.fixTime, "23:59:58");
    EXPECT_EQ(report.longitude + report.latitude, "");
    const ConvertedRow& invalid = sink_.report[1];
    EXPECT_EQ(invalid.fixNumber, 0);
    EXPECT_EQ(invalid.status, "Invalid");
    EXPECT_EQ(invalid.txDate, "Error");
    EXPECT_EQ(invalid.txTime, "Error");
    EXPECT_EQ(invalid.fixDate + invalid.fixTime + invalid.longitude + invalid.latitude, "");
    EXPECT_EQ(sink_.table[1].txDate, "Error");
}

TEST_F(ProcessTransmissionTest, NoSearchWindowLeavesType2Unrecoverable) {
    WriteSettings("Limit=0\n");
    // A transmitter clock whose keystream leaves the first bit 0, so the message still looks like fixes.
    Bytes sent;
    // Tries clock offsets from 0 until the enciphered first bit is 0, since a set first bit would
    // make the message Invalid before any key search.
    for (std::int32_t offset = 0; sent.empty() || (sent[0] & 0x80) != 0; ++offset) sent = Type2(Fixes(3, 28), offset);
    Process(sent, 40002);
    ASSERT_EQ(sink_.report.size(), 1u);
    const ConvertedRow& row = sink_.report[0];
    // With Limit=0 no key is tried, yet the message still gives one Unrecoverable row, counted as
    // processed and as one converted fix.
    EXPECT_EQ(row.fixNumber, 1);
    EXPECT_EQ(row.status, "Unrecoverable");
    EXPECT_EQ(row.fixDate + row.fixTime + row.longitude + row.latitude, "");
    EXPECT_EQ(row.txDate, "2009.03.07");
    EXPECT_EQ(counters_.processed, 1u);
    EXPECT_EQ(counters_.fixesConverted, 1u);
}

TEST_F(ProcessTransmissionTest, SearchWindowComesFromTheSettings) {
    // A clock offset that a window of `offset` misses and one of `offset + 1` finds first.
    std::int32_t offset = 20;
    Bytes sent;
    // Takes the first offset from 20 up that no key within a window of `offset` fits but that a
    // window of offset + 1 finds first.
    for (;; ++offset) {
        sent = Type2(Fixes(3, 28), offset);
        if (!test::FirstFittingOffset(sent, kSent, kSeed, offset) &&
            test::FirstFittingOffset(sent, kSent, kSeed, offset + 1) == offset)
            break;
    }
    WriteSettings("Limit=" + std::to_string(offset) + "\n");
    Process(sent, 40002);
    // A trailing " seconds" is accepted here. The wider window recovers all six fixes, so the
    // report holds one row from the first call and six from the second.
    WriteSettings("Limit=" + std::to_string(offset + 1) + " seconds\n");
    Process(sent, 40002);
    ASSERT_EQ(sink_.report.size(), 7u);
    EXPECT_NE(sink_.report[0].status, "Good");
    EXPECT_EQ(sink_.report[1].status, "Good");
}

TEST_F(ProcessTransmissionTest, CoordinateStyleIsTheExactWordAlphanumeric) {
    struct StyleCase {
        const char* setting;
        const char* longitude;
    };
    // An absent setting gives the alphanumeric style; any other word, even the lowercase one,
    // gives signed degrees.
    const StyleCase cases[] = {
        {"", "111.8113W"},
        {"Coordinates=Alphanumeric\n", "111.8113W"},
        {"Coordinates=Signed\n", "-111.8113"},
        {"Coordinates=alphanumeric\n", "-111.8113"},
    };
    for (const StyleCase& c : cases) {
        WriteSettings(c.setting);
        sink_ = {};
        Process(Fixes(0, 11), 123456);
        ASSERT_EQ(sink_.report.size(), 1u);
        EXPECT_EQ(sink_.report[0].longitude, c.longitude) << c.setting;
    }
}

TEST_F(ProcessTransmissionTest, ParameterFilePttDatesItsFixesFromTheSchedule) {
    Process(Fixes(3, 28), 40000);
    ASSERT_EQ(sink_.report.size(), 6u);
    // The hourly schedule puts fix 1 at 10:37 in the 10:00 slot. Fix k is k - 1 hours back plus k
    // - 1 minutes, so fix 2 is 09:00 + 1 = 09:01.
    const char* expected[] = {"10:37", "09:01", "08:02", "07:03", "06:04", "05:05"};
    for (std::size_t k = 0; k < 6; ++k) EXPECT_EQ(sink_.report[k].fixTime, expected[k]) << k;
}

}  // namespace
}  // namespace tessel
