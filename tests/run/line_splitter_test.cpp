/*
 * Checks that ContinueLine gives the same lines however the incoming bytes are cut into pieces.
 * Lines passes each piece with a fresh position and carries the unfinished line over to the next
 * piece. The test compares the result against one expected list per case, for several piece sizes.
 */
#include "core/run/line_splitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessel {
namespace {

// The lines of `bytes` arriving in pieces of `piece` bytes, the last line taken at the end.
std::vector<std::string> Lines(std::string_view bytes, std::size_t piece) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        std::size_t pos = 0;
        // ContinueLine is called again and again on one piece, moving pos forward, and returns
        // true each time a line is complete. A partial tail stays in line until a later piece
        // finishes it.
        while (ContinueLine(bytes.substr(at, piece), pos, line)) {
            lines.push_back(line);
            line.clear();
        }
    }
    // A last line with no line feed is delivered only by this flush at the end.
    if (!line.empty()) lines.push_back(line);
    return lines;
}

TEST(LineSplitter, TheSameLinesWhateverPiecesTheBytesComeIn) {
    const std::string long600(600, 'x');
    struct Case {
        const char* legend;
        std::string bytes;
        std::vector<std::string> lines;
    };
    // The 600-character line splits into 512 and 600 − 512 = 88. Exactly 512 followed by LF must
    // not add an empty extra line.
    const Case cases[] = {
        {"CR LF and LF", "ab\r\ncd\nef", {"ab", "cd", "ef"}},
        {"CR anywhere vanishes", "a\rb\r\r\n\r\n\rc", {"ab", "c"}},
        {"empty lines skipped", "\n\n\r\nab\n\n", {"ab"}},
        {"cut after 512", long600 + "\n", {long600.substr(0, 512), long600.substr(512)}},
        {"exactly 512 then LF", std::string(512, 'y') + "\nz", {std::string(512, 'y'), "z"}},
        {"NUL kept", std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend);
        // Pieces of 1, 2 and 7 cut through CR LF pairs and inside lines. 513 straddles the 512
        // cut. The whole size sends everything as one piece.
        for (const std::size_t piece :
             {std::size_t{1}, std::size_t{2}, std::size_t{7}, std::size_t{513}, c.bytes.size()}) {
            EXPECT_EQ(Lines(c.bytes, piece), c.lines) << "pieces of " << piece;
        }
    }
}

}  // namespace
}  // namespace tessel
