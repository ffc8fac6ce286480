// The capture of a live run writes each line as its line end arrives, so that what is in the file
// is never more than a partial line behind what was received.

#include "core/serial/receive_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace tessel {
namespace {

TEST(ReceiveCapture, WritesThroughTheLastLineEndOfEachRead) {
    const struct {
        const char* legend;
        std::vector<std::string> reads;
        std::vector<std::string> file;  // the file after each read
    } cases[] = {
        {"whole lines", {"a,1\r\n", "b,2\r\n"}, {"a,1\r\n", "a,1\r\nb,2\r\n"}},
        {"a line in pieces", {"a,", "1\r", "\nb"}, {"", "a,1\r", "a,1\r\n"}},
        {"carriage returns alone end lines", {"a\rb\rc"}, {"a\rb\r"}},
        {"bytes of every value", {std::string("\xff\x00\x7f", 3), "\n"}, {"", std::string("\xff\x00\x7f\n", 4)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        test::TempDir dir;
        const auto path = dir / "capture";
        test::WriteFile(path, "kept|");  // appended to, never replaced
        std::string problem;
        auto capture = ReceiveCapture::Open(path, &problem);
        ASSERT_TRUE(capture) << problem;
        for (std::size_t i = 0; i < c.reads.size(); ++i) {
            capture->Take(c.reads[i]);
            EXPECT_EQ(test::ReadFile(path), "kept|" + c.file[i]) << i;
        }
        std::string all = "kept|";
        for (const auto& r : c.reads) all += r;
        capture.reset();  // the partial line goes out at the end
        EXPECT_EQ(test::ReadFile(path), all);
    }
}

}  // namespace
}  // namespace tessel
