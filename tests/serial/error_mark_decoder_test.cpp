#include "core/serial/error_mark_decoder.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

namespace tessel {
namespace {

using namespace std::string_literals;

// Legend of the expected texts: data bytes as they are, a line error as [flags].
std::string Render(const std::vector<ErrorMarkDecoder::Item>& items) {
    std::string text;
    for (const ErrorMarkDecoder::Item& item : items) {
        if (item.errors != 0) {
            text += "[" + std::to_string(item.errors) + "]";
        } else {
            text += item.byte;
        }
    }
    return text;
}

std::span<const unsigned char> Bytes(const std::string& s) {
    return {reinterpret_cast<const unsigned char*>(s.data()), s.size()};
}

std::string DecodeInTwo(const std::string& bytes, std::size_t split) {
    ErrorMarkDecoder decoder;
    std::vector<ErrorMarkDecoder::Item> items;
    decoder.Feed(Bytes(bytes.substr(0, split)), items);
    decoder.Feed(Bytes(bytes.substr(split)), items);
    return Render(items);
}

struct Case {
    const char* name;
    std::string bytes;  // as read from the port
    std::string expected;
};

// Octal escapes as the driver documents them: \377 is the mark, \0 its second byte.
const Case kCases[] = {
    {"plain line", "AB\r\n"s, "AB\r\n"s},
    {"escaped 0xFF", "A\377\377B"s, "A\377B"s},
    {"break", "A\377\0\0B"s, "A[16]B"s},
    {"framing error", "A\377\0ZB"s, "A[8]B"s},
    // Parity is off on the link, so a marked byte always reads as a framing error.
    {"parity-marked byte", "1\377\0\1252"s, "1[8]2"s},
    {"marked 0xFF", "A\377\0\377B"s, "A[8]B"s},
    {"break then framing merge", "\377\0\0\377\0\1\r"s, "[24]\r"s},
    {"error at the end", "AB\377\0\0"s, "AB[16]"s},
    {"stray escape kept", "\377A"s, "\377A"s},
    {"nul data byte", "A\0B"s, "A\0B"s},
};

TEST(ErrorMarkDecoder, DecodesMarks) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ErrorMarkDecoder decoder;
        std::vector<ErrorMarkDecoder::Item> items;
        decoder.Feed(Bytes(c.bytes), items);
        EXPECT_EQ(Render(items), c.expected);
    }
}

TEST(ErrorMarkDecoder, MarksSplitAcrossReads) {
    for (const Case& c : kCases) {
        for (std::size_t split = 0; split <= c.bytes.size(); ++split) {
            SCOPED_TRACE(std::string(c.name) + " split at " + std::to_string(split));
            EXPECT_EQ(DecodeInTwo(c.bytes, split), c.expected);
        }
    }
}

TEST(ErrorMarkDecoder, OneByteAtATime) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ErrorMarkDecoder decoder;
        std::vector<ErrorMarkDecoder::Item> items;
        for (const unsigned char byte : Bytes(c.bytes)) decoder.Feed(std::span(&byte, 1), items);
        EXPECT_EQ(Render(items), c.expected);
    }
}

}  // namespace
}  // namespace tessel
