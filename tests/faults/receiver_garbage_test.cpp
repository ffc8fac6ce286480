// A receiver set to the wrong baud rate sends noise: long stretches without a carriage return,
// every byte value. The live run goes on, and the first good transmission after it is converted.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <random>
#include <thread>

#include "fault_support.h"
#include "support/live_run_fixture.h"

namespace tessel::test {
namespace {

using namespace std::chrono_literals;

std::string Noise(std::size_t size, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(random() & 0xFF);
        if (c == '\r') c = '\xFF';
    }
    for (std::size_t i = 0; i + 2 < size; i += 997) bytes.replace(i, 3, std::string("\xFF\0\0", 3));
    return bytes;
}

TEST(ReceiverFaults, NoiseAtTheWrongBaudRateThenAGoodTransmission) {
    LiveRunFixture live("KORUB", kPtt12345);
    ASSERT_TRUE(live.pty.Valid());
    // The master side blocks while the port's buffer is full, so the receiver sends from a thread.
    std::thread receiver([&] {
        ASSERT_TRUE(live.pty.Send(Noise(300000, 3)));
        ASSERT_TRUE(live.pty.Send("\r\n" + Noise(5000, 4) + "\r\n"));
        std::string good = msgenc::KoruBHeaderLine(kFaultTx, 12345) + "\r\n";
        for (const auto& row : msgenc::KoruBRows(FourFixMessage(12345))) good += row + "\r\n";
        ASSERT_TRUE(live.pty.Send(good));
    });
    const bool served =
        live.ServeUntil([&] { return live.controller.Counters().fixesConverted >= 4; }, std::chrono::seconds(60));
    receiver.join();
    ASSERT_TRUE(served);
    EXPECT_TRUE(live.controller.IsRunActive());
    live.controller.Stop();
    EXPECT_FALSE(live.controller.IsRunActive());
    const auto& summary = live.fixture.view.summary;
    EXPECT_EQ(summary.front(), "COM Port opened.");
    EXPECT_TRUE(Contains(summary, "COM port closed."));
    EXPECT_EQ(summary.back(), "4 Fixes written to 12345.csv");
    const auto lines = WholeReportLines(live.fixture.ReportDir() / "12345.csv");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "2009.07.06,06:58:58,12345,1,Good,2009.07.06,06:40,111.8113W,33.3842N");
}

}  // namespace
}  // namespace tessel::test
