#include "core/formats/reader_set.h"

#include <gtest/gtest.h>

#include <vector>

#include "formats/reader_test_support.h"

namespace tessel {
namespace {

using test::DataFile;
using test::FileRun;
using test::kJuly6At065858;
using test::kKoruPttId;
using test::ReadLines;
using test::RunFile;
using test::Transmission;

// The LUT sample is read with the clock on 2010-01-10 12:00:00.
constexpr std::uint32_t kJan10At1200 = 1263124800;

class ReaderSetTest : public ::testing::Test {
protected:
    test::TestRegistry registry_;
    ReaderSet readers_{registry_.Registry(), [] { return kJan10At1200; }};
};

std::vector<std::uint8_t> Counting(std::uint8_t first, std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>(first + i);
    return bytes;
}

TEST_F(ReaderSetTest, DecimalDsFileIsDetectedAtItsFirstThreeDigitValueAndReadFromTheStart) {
    const FileRun run = RunFile(readers_, ReadLines(DataFile("ds_decimal.txt")));
    // Header and the first transmission hold only values below 100: they fit both notations.
    EXPECT_EQ(run.detectedAt, 4u);
    EXPECT_EQ(run.summary, "Argos DS protocol, A1 format detected.");
    EXPECT_EQ(readers_.Current(), &readers_.Ds());
    const std::vector<Transmission> expected = {
        // closed by its line of three values
        {12345, kJuly6At065858, {12, 34, 7, 78, 90, 5, 67, 89, 11, 22, 33}},
        // '999' is 231; the blank line changes nothing; the line of two values closes without its values
        {12345, kJuly6At065858 + 192, {201, 34, 7, 255, 1, 2, 3, 4, 99, 231, 45, 12}},
        // 6-digit header ID; 32 values are complete only at the end of the input
        {123456, kJuly6At065858 + 815, Counting(0, 32)},
    };
    EXPECT_EQ(run.transmissions, expected);
}

TEST_F(ReaderSetTest, HexadecimalDsFileWithFiveAndSixDigitIds) {
    const FileRun run = RunFile(readers_, ReadLines(DataFile("ds_hex.txt")));
    // The first data line has no hex letter; the next first data line (lower case) settles it.
    EXPECT_EQ(run.detectedAt, 4u);
    EXPECT_EQ(run.summary, "Argos DS protocol, A2 format detected.");
    const std::vector<Transmission> expected = {
        {40000, kJuly6At065858, {0x12, 0x34, 0x56, 0x78, 0x0F, 0xA3, 0x00, 0x7E, 0x11, 0x22, 0x33}},
        // closed by the next block's header
        {40000, kJuly6At065858 + 192, {0xAB, 0xCD, 0xEF, 0x01, 0xFF, 0x10, 0x20, 0x30}},
        // closed by the line of two values
        {654321, kJuly6At065858 + 815, {0xC3, 0, 1, 2, 3, 4, 5, 6}},
    };
    EXPECT_EQ(run.transmissions, expected);
}

TEST_F(ReaderSetTest, KoruBFile) {
    const FileRun run = RunFile(readers_, ReadLines(DataFile("koru_b.upl")));
    EXPECT_EQ(run.detectedAt, 0u);
    EXPECT_EQ(run.summary, "Kelvane KORU B Uplink Receiver format detected.");
    EXPECT_EQ(readers_.Current(), &readers_.KoruB());
    const std::vector<Transmission> expected = {
        // a row before any header: time unknown, number 0; its seven values identified the
        // format, and are read as a row of four
        {0, 0xFFFFFFFF, {101, 102, 103, 104}},
        // 12345 with first byte 45 is the declared PTT 50000; that byte is not handed on
        {kKoruPttId, kJuly6At065858, {210, 3, 17, 100, 200, 255, 0, 11, 22, 33, 44}},
        // 12345 with another first byte stays 12345, every byte handed on
        {12345, kJuly6At065858 + 122, {46, 210, 3, 17, 100, 200, 255, 0}},
        // the seven-value line is read as a four-value row
        {20000, kJuly6At065858 + 272, {1, 2, 3, 4, 5, 6, 7, 8}},
        {87654, kJuly6At065858 + 362, Counting(200, 8)},
    };
    EXPECT_EQ(run.transmissions, expected);
}

TEST_F(ReaderSetTest, Koru400File) {
    const FileRun run = RunFile(readers_, ReadLines(DataFile("koru400.txt")));
    EXPECT_EQ(run.detectedAt, 0u);
    EXPECT_EQ(run.summary, "Kelvane KORU-400 Uplink Receiver format detected.");
    EXPECT_EQ(readers_.Current(), &readers_.Koru400());
    const std::vector<Transmission> expected = {
        {123456, kJuly6At065858, {45, 210, 3, 17, 100, 200, 255, 0, 11, 22, 33}},
        {kKoruPttId, kJuly6At065858 + 62, {100, 200, 7}},  // ?012345 with first byte 45
        {12345, kJuly6At065858 + 122, {46, 100, 200, 7}},  // ?012345, no declared match
        {54321, kJuly6At065858 + 182, {1, 2, 3}},          // ",," loses nothing; '7' ends the values
        {54321, 0xFFFFFFFF, {10, 20, 30}},                 // two-digit year
        {1234, kJuly6At065858 + 302, {}},                  // no values: an empty transmission
        {54321, kJuly6At065858 + 362, {210, 7, 45}},       // '1234' keeps its low 8 bits
    };
    EXPECT_EQ(run.transmissions, expected);
}

TEST_F(ReaderSetTest, LutFile) {
    const FileRun run = RunFile(readers_, ReadLines(DataFile("lut.dt1")));
    EXPECT_EQ(run.detectedAt, 0u);
    EXPECT_EQ(run.summary, "Kelvane Local User Terminal format detected.");
    EXPECT_EQ(readers_.Current(), &readers_.Lut());
    std::vector<std::uint8_t> first = {45, 210, 3, 17, 100, 200, 255, 0, 11, 22, 33, 44, 55, 66, 77, 88, 99, 111, 122};
    const std::vector<Transmission> expected = {
        // day 187 is after 2010-01-10's day 10: 2009-07-06; PTT 40000 hands on 19 of its 20 bytes
        {40000, kJuly6At065858, first},
        {12345, kJuly6At065858 + 192, Counting(1, 8)},
        // day 5 of 2010, hundredths ignored; still held at the end of the file
        {23456, 1262650500, Counting(200, 12)},
    };
    EXPECT_EQ(run.transmissions, expected);
}

TEST_F(ReaderSetTest, NoFormatInAFileOfUnknownLines) {
    const std::vector<std::string> lines = {"Argos listing", "      2009-07-06 06:58:58  1         12", "12 34 56 78"};
    const FileRun run = RunFile(readers_, lines);
    EXPECT_FALSE(run.detectedAt);
    EXPECT_FALSE(readers_.FormatDetected());
    EXPECT_EQ(readers_.Current(), nullptr);
    EXPECT_FALSE(RunFile(readers_, {}).detectedAt);
}

TEST_F(ReaderSetTest, OneDetectionPerFile) {
    const auto lines = ReadLines(DataFile("koru_b.upl"));
    ASSERT_TRUE(readers_.Identify(lines[0]));
    EXPECT_FALSE(readers_.Identify(lines[0]));  // already detected: the file is being parsed
    readers_.ResetForNewFile();
    EXPECT_FALSE(readers_.FormatDetected());
    EXPECT_EQ(readers_.Current(), nullptr);
    EXPECT_EQ(readers_.Identify(lines[2]), "Kelvane KORU B Uplink Receiver format detected.");
}

TEST_F(ReaderSetTest, LiveRunSelectsItsReceiversReader) {
    Protocol& koruB = readers_.SelectLive(ReaderSet::LiveReceiver::KoruB);
    EXPECT_EQ(&koruB, &readers_.KoruB());
    EXPECT_EQ(readers_.Current(), &koruB);
    EXPECT_TRUE(readers_.FormatDetected());
    koruB.ParseLine("001 002 003 004");
    ASSERT_TRUE(koruB.HasMessage());

    readers_.SelectLive(ReaderSet::LiveReceiver::KoruB);
    EXPECT_FALSE(koruB.HasMessage());  // a new live run starts with nothing held

    Protocol& koru400 = readers_.SelectLive(ReaderSet::LiveReceiver::Koru400);
    EXPECT_EQ(&koru400, &readers_.Koru400());
    EXPECT_EQ(readers_.Current(), &koru400);
    EXPECT_TRUE(readers_.FormatDetected());
}

// Reset leaves the DS block state: a file that goes on with data lines of the previous file's
// last PTT block is read as part of that block.
TEST_F(ReaderSetTest, DsBlockCarriesOverToTheNextFile) {
    const auto first = ReadLines(DataFile("ds_decimal.txt"));
    RunFile(readers_, first);
    const std::vector<std::string> second = {first[4], first[5]};
    const FileRun run = RunFile(readers_, second);
    const std::vector<Transmission> expected = {{123456, kJuly6At065858 + 192, {201, 34, 7, 255, 1, 2, 3, 4}}};
    EXPECT_EQ(run.transmissions, expected);
}

}  // namespace
}  // namespace tessel
