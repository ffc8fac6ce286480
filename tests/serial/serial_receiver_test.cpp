// The receive thread fed through a pipe: no line discipline stands between the test and the
// thread, so the test can send the driver's error marks themselves. Closing the pipe ends the
// input, and the device-lost notification that follows shows that every byte before it has
// been handled.
#include "core/serial/serial_receiver.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <string>

#include "core/posix/unique_fd.h"
#include "core/serial/serial_codes.h"
#include "serial/recording_poster.h"

namespace tessel {
namespace {

using namespace std::string_literals;
using test::RecordingPoster;

struct Pipe {
    Pipe() {
        std::array<int, 2> fds{-1, -1};
        if (::pipe2(fds.data(), O_CLOEXEC) != 0) return;
        readEnd.Reset(fds[0]);
        writeEnd.Reset(fds[1]);
        ::fcntl(readEnd.Get(), F_SETFL, O_NONBLOCK);
    }
    bool Send(const std::string& bytes) {
        return ::write(writeEnd.Get(), bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    }

    UniqueFd readEnd;
    UniqueFd writeEnd;
};

struct ErrorCase {
    const char* name;
    std::string mark;
    std::uint32_t flags;
};

const ErrorCase kErrors[] = {
    {"break", "\377\0\0"s, kLineErrorBreak},
    {"framing", "\377\0Z"s, kLineErrorFrame},
    {"break with framing", "\377\0\0\377\0\1"s, kLineErrorBreak | kLineErrorFrame},
};

TEST(SerialReceiver, LineErrorWhileArmedIsReportedAndLosesThePartialLine) {
    for (const ErrorCase& c : kErrors) {
        SCOPED_TRACE(c.name);
        Pipe pipe;
        RecordingPoster poster;
        SerialReceiver reader(pipe.readEnd.Get(), poster);
        ASSERT_TRUE(reader.Arm());
        ASSERT_TRUE(pipe.Send("ABC" + c.mark + "DEF\r"));
        pipe.writeEnd.Reset();
        ASSERT_TRUE(poster.WaitForCount(2));

        const auto posted = poster.Posted();
        ASSERT_EQ(posted.size(), 2u);
        EXPECT_EQ(posted[0].code, kSerialLineError);
        EXPECT_EQ(posted[0].length, 0u);
        EXPECT_EQ(posted[1].code, kSerialDeviceLost);
        EXPECT_EQ(reader.LastErrors(), c.flags);

        // The error used up the arming; the line after it is whole.
        ASSERT_TRUE(reader.Arm());
        ASSERT_TRUE(poster.WaitForCount(3));
        EXPECT_EQ(poster.Posted()[2].code, kSerialLineBuffered);
        EXPECT_EQ(poster.Posted()[2].length, 4u);
        EXPECT_EQ(reader.TakeLine(), "DEF");
    }
}

TEST(SerialReceiver, LineErrorWhileIdleOnlyEmptiesTheBuffer) {
    for (const ErrorCase& c : kErrors) {
        SCOPED_TRACE(c.name);
        Pipe pipe;
        RecordingPoster poster;
        SerialReceiver reader(pipe.readEnd.Get(), poster);
        ASSERT_TRUE(pipe.Send("ABC" + c.mark + "X\r"));
        pipe.writeEnd.Reset();
        ASSERT_TRUE(poster.WaitForCount(1));
        ASSERT_EQ(poster.Posted().size(), 1u);
        EXPECT_EQ(poster.Posted()[0].code, kSerialDeviceLost);
        EXPECT_EQ(reader.LastErrors(), 0u);

        ASSERT_TRUE(reader.Arm());
        ASSERT_TRUE(poster.WaitForCount(2));
        EXPECT_EQ(poster.Posted()[1].length, 2u);
        EXPECT_EQ(reader.TakeLine(), "X");
    }
}

TEST(SerialReceiver, LineErrorLosesOnlyThePartialLineNotTheLinesThatWait) {
    for (const ErrorCase& c : kErrors) {
        SCOPED_TRACE(c.name);
        Pipe pipe;
        RecordingPoster poster;
        SerialReceiver reader(pipe.readEnd.Get(), poster);
        ASSERT_TRUE(pipe.Send("ONE\rTWO\rABC" + c.mark + "DEF\r"));
        pipe.writeEnd.Reset();
        ASSERT_TRUE(poster.WaitForCount(1));  // the device is gone: every byte was handled
        for (const char* line : {"ONE", "TWO", "DEF"}) {
            ASSERT_TRUE(reader.Arm());
            EXPECT_EQ(reader.TakeLine(), line);
        }
        EXPECT_EQ(reader.BufferedChars(), 0u);
    }
}

}  // namespace
}  // namespace tessel
