// The receive buffer of a port is bounded: a line longer than any receiver sends is dropped and
// said once, the lines around it arrive whole; lines the owner has not taken yet fill the buffer
// to its bound and then wait in the device, none of them lost.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "core/serial/serial_codes.h"
#include "core/serial/serial_link.h"
#include "serial/recording_poster.h"
#include "support/pty_pair.h"

namespace tessel {
namespace {

using namespace std::chrono_literals;
using test::PtyPair;
using test::RecordingPoster;

// Sends on its own thread: a pseudo-terminal blocks the sender while the port does not read.
class Sender {
public:
    Sender(PtyPair& pty, std::string bytes)
        : thread_([this, &pty, bytes = std::move(bytes)] {
              ok_ = pty.Send(bytes);
              done_ = true;
          }) {}
    ~Sender() { thread_.join(); }
    bool Done() const { return done_; }
    bool Ok() const { return ok_; }

private:
    std::atomic<bool> done_{false};
    std::atomic<bool> ok_{false};
    std::thread thread_;
};

class ReceiveBufferBound : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pty.Valid());
        ASSERT_TRUE(port.Open(pty.SlavePath(), 9600));
    }

    // Arms and waits for the next notification; its code.
    std::uint16_t NextCode() {
        const std::size_t seen = poster.Posted().size();
        EXPECT_TRUE(port.Arm());
        EXPECT_TRUE(poster.WaitForCount(seen + 1, 30s));
        const auto posted = poster.Posted();
        return posted.size() > seen ? posted[seen].code : 0xFFFF;
    }

    PtyPair pty;
    RecordingPoster poster;
    SerialLink port{poster};
};

TEST_F(ReceiveBufferBound, AnOverlongLineIsDroppedAndSaidOnce) {
    ASSERT_TRUE(pty.Send("BEFORE\r"));
    ASSERT_EQ(NextCode(), kSerialLineBuffered);
    EXPECT_EQ(port.TakeLine(), "BEFORE");

    ASSERT_EQ(port.Arm(), true);
    {
        Sender flood(pty, std::string(4 << 20, 'A'));
        ASSERT_TRUE(poster.WaitForCount(2, 30s));
        EXPECT_EQ(poster.Posted()[1].code, kSerialLineError);
        EXPECT_EQ(port.LastErrors(), kLineErrorTooLong);
        while (!flood.Done()) EXPECT_LE(port.BufferedChars(), SerialReceiver::kMaxLineLength);
        EXPECT_TRUE(flood.Ok());
    }
    ASSERT_TRUE(pty.Send("\rAFTER\r"));
    ASSERT_EQ(NextCode(), kSerialLineBuffered);
    EXPECT_EQ(port.TakeLine(), "AFTER");
    EXPECT_EQ(poster.Posted().size(), 3u);  // said once
    EXPECT_EQ(port.BufferedChars(), 0u);

    // A line of exactly the bound is a line.
    ASSERT_TRUE(pty.Send(std::string(SerialReceiver::kMaxLineLength, 'B') + "\r"));
    ASSERT_EQ(NextCode(), kSerialLineBuffered);
    EXPECT_EQ(port.TakeLine(), std::string(SerialReceiver::kMaxLineLength, 'B'));
}

TEST_F(ReceiveBufferBound, LinesNotYetTakenWaitInTheDeviceAndNoneIsLost) {
    constexpr int kLines = 300000;  // 2.4 MB, more than twice the bound
    std::string bytes;
    for (int i = 0; i < kLines; ++i) {
        char line[16];
        std::snprintf(line, sizeof line, "%07d\r", i);
        bytes += line;
    }
    Sender sender(pty, bytes);

    // Nobody takes lines: the buffer fills to its bound and the sender is held back.
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (port.BufferedChars() < SerialReceiver::kMaxBuffered && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_GE(port.BufferedChars(), SerialReceiver::kMaxBuffered);
    std::this_thread::sleep_for(300ms);  // room for a sender that is not held back to finish
    EXPECT_FALSE(sender.Done());
    EXPECT_LE(port.BufferedChars(), SerialReceiver::kMaxBuffered + 1024);

    // Taken one by one, every line arrives, in order.
    int next = 0;
    while (next < kLines) {
        ASSERT_EQ(NextCode(), kSerialLineBuffered) << "after line " << next;
        while (port.HasLine() && next < kLines) {
            char expected[16];
            std::snprintf(expected, sizeof expected, "%07d", next);
            ASSERT_EQ(port.TakeLine(), expected);
            ++next;
            EXPECT_LE(port.BufferedChars(), SerialReceiver::kMaxBuffered + 1024);
        }
    }
    EXPECT_EQ(port.BufferedChars(), 0u);
    while (!sender.Done()) std::this_thread::yield();
    EXPECT_TRUE(sender.Ok());
    EXPECT_EQ(port.LastErrors(), 0u);
}

}  // namespace
}  // namespace tessel
