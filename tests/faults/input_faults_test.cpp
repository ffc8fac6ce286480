// Input files that change while they are read, lines far too long, and files that are no
// listings at all: the run goes on to its end and converts what can be converted.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "fault_support.h"
#include "support/run_fixture.h"

namespace tessel::test {
namespace {

namespace fs = std::filesystem;

constexpr int kTransmissions = 1000;  // about 250 kB: more than one read buffer

TEST(InputFaults, FilesRemovedWhileTheRunReadsThem) {
    RunFixture run;
    run.WriteSettings(kPtt12345);
    run.WriteInput("a.ds", DsListing(12345, kTransmissions));
    run.WriteInput("b.ds", DsListing(12345, 1));
    RunWithFault(run, [&] {
        fs::remove(run.InputDir() / "a.ds");
        fs::remove(run.InputDir() / "b.ds");
    });
    // The open file is read to its end; the next one is gone.
    const std::string b = "Processing  " + (run.InputDir() / "b.ds").string();
    EXPECT_EQ(LineAfter(run.view.summary, b), "Error: Input File not found.");
    EXPECT_EQ(Tail(run.view.summary, 5),
              (std::vector<std::string>{"Conversion complete.", "1000 Transmissions examined.",
                                        "1000 Transmissions processed.", "4000 Fixes converted.",
                                        "4000 Fixes written to 12345.csv"}));
    EXPECT_EQ(WholeReportLines(run.ReportDir() / "12345.csv").size(), 4000u);
}

// How many transmissions of a listing lie whole in its first `size` bytes.
std::size_t WholeTransmissions(const std::vector<std::string>& listing, std::size_t size) {
    const std::size_t linesEach = msgenc::DsTransmissionLines(kFaultTx, FourFixMessage(12345), false).size();
    std::size_t bytes = 0;
    std::size_t whole = 0;
    for (std::size_t i = 0; i < listing.size(); ++i) {
        bytes += listing[i].size() + 2;
        if (bytes > size) break;
        if (i > 0 && i % linesEach == 0) ++whole;
    }
    return whole;
}

TEST(InputFaults, FileTruncatedInTheMiddleOfALine) {
    RunFixture run;
    run.WriteSettings(kPtt12345);
    run.WriteInput("a.ds", DsListing(12345, kTransmissions));
    const auto file = run.InputDir() / "a.ds";
    constexpr std::size_t kKept = 150037;  // past the first two read buffers of 64 KiB, in the middle of a line
    const std::size_t whole = WholeTransmissions(DsListing(12345, kTransmissions), kKept);
    // Cut after the first turn of lines, which reads at most two buffers.
    bool cut = false;
    run.Run([&](RunEngine& engine) {
        if (cut || engine.Counters().examined == 0) return;
        cut = true;
        fs::resize_file(file, kKept);
    });
    ASSERT_TRUE(cut);
    EXPECT_EQ(run.view.summary[run.view.summary.size() - 5], "Conversion complete.");
    const auto lines = WholeReportLines(run.ReportDir() / "12345.csv");
    // The cut transmission gives a row or more of its own, or none.
    EXPECT_GE(lines.size(), 4 * whole);
    EXPECT_LE(lines.size(), 4 * whole + 4);
    EXPECT_GT(whole, 150u);
}

TEST(InputFaults, LinesOfAMegabyte) {
    RunFixture run;
    run.WriteSettings(kPtt12345);
    const std::string megabyte(1 << 20, '7');
    // Before the listing, and between two of its transmissions.
    std::vector<std::string> lines{megabyte};
    for (const auto& line : DsListing(12345, 1)) lines.push_back(line);
    lines.push_back(megabyte + " " + megabyte);
    for (const auto& line : DsListing(12345, 1, kFaultTx + 3600)) lines.push_back(line);
    run.WriteInput("long.ds", lines);
    run.Run();
    EXPECT_EQ(Tail(run.view.summary, 4),
              (std::vector<std::string>{"2 Transmissions examined.", "2 Transmissions processed.", "8 Fixes converted.",
                                        "8 Fixes written to 12345.csv"}));
    EXPECT_EQ(WholeReportLines(run.ReportDir() / "12345.csv").size(), 8u);
}

std::string RandomBytes(std::size_t size, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
    return bytes;
}

TEST(InputFaults, BinaryFilesAmongTheListings) {
    RunFixture run;
    run.WriteSettings(kPtt12345);
    const std::string png = std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) + RandomBytes(40000, 1);
    const std::string zip = std::string("PK\x03\x04\x14\0\0\0\x08\0", 10) + RandomBytes(300, 2) + "\n" +
                            Joined(DsListing(12345, 2)) + RandomBytes(70000, 3) + std::string("PK\x05\x06", 4);
    const std::string gzip = std::string("\x1f\x8b\x08\0\0\0\0\0\0\x03", 10) + RandomBytes(100000, 4);
    WriteFile(run.InputDir() / "a_photo.png", png);
    WriteFile(run.InputDir() / "b_archive.zip", zip);
    WriteFile(run.InputDir() / "c_backup.tar.gz", gzip);
    WriteFile(run.InputDir() / "d_zeros.bin", std::string(65536, '\0'));
    WriteFile(run.InputDir() / "e_ones.bin", std::string(65536, '\xFF'));
    WriteFile(run.InputDir() / "f_noise.bin", RandomBytes(1 << 20, 5));
    run.WriteInput("g_listing.ds", DsListing(12345, 3));
    run.Run();

    for (const char* name : {"a_photo.png", "c_backup.tar.gz", "d_zeros.bin", "e_ones.bin", "f_noise.bin"}) {
        EXPECT_EQ(LineAfter(run.view.summary, "Processing  " + (run.InputDir() / name).string()),
                  "No valid protocol detected.")
            << name;
    }
    // The listing stored uncompressed in the archive is found and read like any other.
    EXPECT_EQ(LineAfter(run.view.summary, "Processing  " + (run.InputDir() / "b_archive.zip").string()),
              "Argos DS protocol, A1 format detected.");
    EXPECT_EQ(run.view.summary[run.view.summary.size() - 5], "Conversion complete.");
    EXPECT_EQ(run.view.summary.back(), "20 Fixes written to 12345.csv");
    EXPECT_EQ(WholeReportLines(run.ReportDir() / "12345.csv").size(), 20u);
}

}  // namespace
}  // namespace tessel::test
