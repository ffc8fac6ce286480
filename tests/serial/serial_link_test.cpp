/*
 * Tests SerialLink on a pseudo-terminal pair: the test writes into the master while the link reads
 * the slave path it opened, and a RecordingPoster collects what the link posts. A notification is
 * posted only after Arm, one per arming, and the test then pulls text out with TakeLine. Lines end
 * at carriage return. Further cases cover exclusive opening, reopening, loss of the master,
 * baud-rate checking and a missing device.
 */
#include "core/serial/serial_link.h"

#include <gtest/gtest.h>
#include <time.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "core/serial/serial_codes.h"
#include "serial/recording_poster.h"
#include "support/pty_pair.h"

namespace tessel {
namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;
using test::PtyPair;
using test::RecordingPoster;

// CPU time of the whole process, receive thread included, so the device-lost test can tell a
// sleeping thread from one that keeps retrying.
double ProcessCpuSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// A receiver on a pseudo-terminal with the port open at 2400 baud.
class SerialLinkOnPty : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pty.Valid());
        ASSERT_TRUE(port.Open(pty.SlavePath(), 2400));
    }

    PtyPair pty;
    RecordingPoster poster;
    SerialLink port{poster};
};

TEST_F(SerialLinkOnPty, OneNotificationPerArmingAndLinesEndAtCarriageReturn) {
    ASSERT_TRUE(port.Arm());
    EXPECT_FALSE(port.Arm());  // already armed
    ASSERT_TRUE(pty.Send("ABC\r\nDEF\r"));
    ASSERT_TRUE(poster.WaitForCount(1));
    const SerialEvent first = poster.Posted()[0];
    EXPECT_EQ(first.length, 4u);  // "ABC" and its carriage return
    EXPECT_EQ(first.code, kSerialLineBuffered);
    EXPECT_EQ(port.TakeLine(), "ABC");

    // The line feed was dropped; DEF waits in the buffer and the next arming reports it.
    ASSERT_TRUE(port.Arm());
    // The second notification needs its own arming; its length of 4 again counts "DEF" and its
    // carriage return, not the dropped line feed.
    ASSERT_TRUE(poster.WaitForCount(2));
    EXPECT_EQ(poster.Posted()[1].length, 4u);
    EXPECT_EQ(port.TakeLine(), "DEF");
    // With no complete line left, TakeLine returns an empty string.
    EXPECT_EQ(port.TakeLine(), "");
    EXPECT_EQ(poster.Posted().size(), 2u);
}

TEST_F(SerialLinkOnPty, TakeLineWithoutCarriageReturnLeavesThePartialLine) {
    ASSERT_TRUE(port.Arm());
    ASSERT_TRUE(pty.Send("ABC\rDE"));
    ASSERT_TRUE(poster.WaitForCount(1));
    EXPECT_EQ(port.TakeLine(), "ABC");
    EXPECT_EQ(port.TakeLine(), "");  // "DE" (if already read) has no line end yet

    ASSERT_TRUE(port.Arm());
    ASSERT_TRUE(pty.Send("F\r"));
    ASSERT_TRUE(poster.WaitForCount(2));
    // A length of 4 is the joined line: "DE" from the first send plus "F" from the second, and the
    // carriage return.
    EXPECT_EQ(poster.Posted()[1].length, 4u);
    EXPECT_EQ(port.TakeLine(), "DEF");
}

TEST_F(SerialLinkOnPty, NothingIsPostedUntilArmed) {
    ASSERT_TRUE(pty.Send("ABC\r"));
    // Once the receive thread holds the whole line, an armed port would have posted it.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!port.HasLine() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
    // HasLine turns true without arming, so the thread reads and buffers while disarmed; only
    // posting waits for Arm.
    ASSERT_TRUE(port.HasLine());
    EXPECT_TRUE(poster.Posted().empty());

    ASSERT_TRUE(port.Arm());
    ASSERT_TRUE(poster.WaitForCount(1));
    EXPECT_EQ(poster.Posted()[0].length, 4u);
    EXPECT_EQ(port.TakeLine(), "ABC");
}

TEST_F(SerialLinkOnPty, BytesThatLookLikeErrorMarksArriveAsData) {
    // The driver escapes a received 0xFF, so neither it nor what follows reads as a mark.
    ASSERT_TRUE(port.Arm());
    // These are the same bytes that the decoder test reads as a framing error; through a
    // pseudo-terminal they come back unchanged and LastErrors stays 0.
    ASSERT_TRUE(pty.Send("A\377\0ZB\r"s));
    ASSERT_TRUE(poster.WaitForCount(1));
    EXPECT_EQ(poster.Posted()[0].code, kSerialLineBuffered);
    EXPECT_EQ(port.TakeLine(), "A\377\0ZB"s);
    EXPECT_EQ(port.LastErrors(), 0u);
}

TEST_F(SerialLinkOnPty, ModemLinesOnAPseudoTerminalDoNotStopReception) {
    port.SetDtr(true);  // a pseudo-terminal has no modem lines and refuses; that is fine
    port.SetRts(true);
    ASSERT_TRUE(port.Arm());
    ASSERT_TRUE(pty.Send("X\r"));
    ASSERT_TRUE(poster.WaitForCount(1));
    EXPECT_EQ(port.TakeLine(), "X");
    port.SetDtr(false);
    port.SetRts(false);
}

TEST_F(SerialLinkOnPty, PortIsNotShared) {
    RecordingPoster otherPoster;
    SerialLink other(otherPoster);
    // A second link on the same slave is refused while the first holds it. The first link still
    // receives afterwards.
    EXPECT_FALSE(other.Open(pty.SlavePath(), 2400));
    EXPECT_FALSE(other.IsOpen());

    ASSERT_TRUE(port.Arm());
    ASSERT_TRUE(pty.Send("X\r"));
    ASSERT_TRUE(poster.WaitForCount(1));
}

TEST_F(SerialLinkOnPty, OpenAgainReplacesTheOpenPort) {
    ASSERT_TRUE(port.Open(pty.SlavePath(), 9600));  // closes the open port first
    EXPECT_EQ(port.BaudRate(), 9600u);
    port.Close();
    // After an explicit Close, the same path opens again at 2400 and receives.
    ASSERT_TRUE(port.Open(pty.SlavePath(), 2400));
    ASSERT_TRUE(port.Arm());
    ASSERT_TRUE(pty.Send("X\r"));
    ASSERT_TRUE(poster.WaitForCount(1));
    EXPECT_EQ(port.TakeLine(), "X");
}

TEST_F(SerialLinkOnPty, ReceiverGoneIsReportedOnceAndTheThreadSleeps) {
    // Closing the master makes the slave unusable; the link posts kSerialDeviceLost without being
    // armed.
    pty.CloseMaster();
    ASSERT_TRUE(poster.WaitForCount(1));
    EXPECT_EQ(poster.Posted()[0].code, kSerialDeviceLost);

    const double before = ProcessCpuSeconds();
    std::this_thread::sleep_for(1s);
    // Over one second of wall time the process uses under 0.3 s of CPU, so the receive thread is
    // not looping on the lost device.
    EXPECT_LT(ProcessCpuSeconds() - before, 0.3);
    EXPECT_EQ(poster.Posted().size(), 1u);

    ASSERT_TRUE(port.Arm());  // arming a dead port posts nothing more
    port.Close();
    EXPECT_EQ(poster.Posted().size(), 1u);
}

TEST(SerialLink, BaudRateCheck) {
    struct Case {
        std::uint32_t requested;
        bool opens;
        std::uint32_t stored;
    };
    // Each case gives the requested rate, whether Open succeeds, and the rate BaudRate then
    // reports. 1000 and 0 fail and report 1200; 110 through 256000 are kept as given.
    const Case cases[] = {
        {1000, false, 1200}, {0, false, 1200},     {2400, true, 2400},     {9600, true, 9600},
        {110, true, 110},    {14400, true, 14400}, {256000, true, 256000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requested);
        PtyPair pty;
        ASSERT_TRUE(pty.Valid());
        RecordingPoster poster;
        SerialLink port(poster);
        EXPECT_EQ(port.Open(pty.SlavePath(), c.requested), c.opens);
        EXPECT_EQ(port.BaudRate(), c.stored);
        EXPECT_EQ(port.PortName(), pty.SlavePath());
        EXPECT_TRUE(port.IsOpen());  // a port that fails to configure stays open, without threads
        // Arm follows Open's result.
        EXPECT_EQ(port.Arm(), c.opens);
        port.Close();
        EXPECT_FALSE(port.IsOpen());
        // Close resets the rate to 0 and the name to empty, whether or not configuration
        // succeeded.
        EXPECT_EQ(port.BaudRate(), 0u);
        EXPECT_EQ(port.PortName(), "");
    }
}

TEST(SerialLink, MissingDeviceStaysClosed) {
    RecordingPoster poster;
    SerialLink port(poster);
    EXPECT_FALSE(port.Open("/dev/tessel-no-such-port", 2400));
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(port.PortName(), "");
    // On a link that never opened, Arm and SetDtr return false and TakeLine gives an empty string.
    EXPECT_FALSE(port.Arm());
    EXPECT_EQ(port.TakeLine(), "");
    EXPECT_FALSE(port.SetDtr(true));
    port.Close();
    // Closing twice on a link that never opened leaves it closed and posts nothing.
    port.Close();
    EXPECT_FALSE(port.IsOpen());
    EXPECT_TRUE(poster.Posted().empty());
}

}  // namespace
}  // namespace tessel
