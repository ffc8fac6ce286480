#include "core/formats/line_template.h"

#include <gtest/gtest.h>

#include <string>

#include "core/formats/field_parsers.h"

namespace tessel {
namespace {

TEST(MatchTemplate, ColumnClasses) {
    struct Case {
        const char* tmpl;
        std::string line;
        bool fits;
    };
    const Case cases[] = {
        // template  line          fits
        {"nnn", "12", false},   // shorter than the template
        {"nnn", "1234", true},  // columns past the template are not looked at
        {"", "", true},
        {"", "anything", true},
        {"Xx", "A5", true},
        {"Xx", "f0", true},
        {"Xx", "Ff", true},
        {"Xx", "5A", false},
        {"Xx", "55", false},
        {"xX", "5A", true},
        {"xX", "A5", false},
        {"xX", "55", false},
        {"x", "g", false},
        {"z", " ", true},
        {"z", "7", true},
        {"z", "a", false},
        {"rrrrrr", "-+. 09", true},
        {"r", "e", false},
        {"nnnn-nn-nn", "2009-07-06", true},
        {"nnnn-nn-nn", "2009/07/06", false},
        {"a", "Q", true},
        {"a", "1", false},
        {"A", "1", true},
        {"A", "_", false},
        {"L", "\n", true},
        {"L", "\r", false},
        {"?nn", "?12", true},
        {"?nn", "012", false},
        {",:", ",:", true},
        {"*#", "\x01\x7f", true},
        {"n", "\xb3", false},  // bytes of 0x80 and above are no digits
        {"a", "\xe9", false},
        {"*", "\xe9", true},
        {"nn",
         std::string("1\0"
                     "2",
                     3),
         false},  // a line ends at its NUL
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tmpl) + " / '" + c.line + "'");
        EXPECT_EQ(MatchTemplate(c.tmpl, c.line), c.fits);
    }
}

TEST(ParseDecimalField, Values) {
    struct Case {
        std::string text;
        std::uint16_t width;
        std::uint32_t value;
    };
    const Case cases[] = {
        {"255", 3, 255},
        {"999", 3, 999},
        {"  7", 3, 7},
        {" 12", 3, 12},
        {"7 ", 2, 70},
        {"1x3", 3, 0},  // a bad character voids the whole field
        {"  ", 2, 0},
        {"12345678901", 0, 0},  // longer than 9 characters
        {"123456789", 0, 123456789},
        {"1234567890", 10, 0},
        {"", 0, 0},
        {"42abc", 2, 42},
        {"4", 3, 0},  // past the end of the text reads as NUL
        {"-1", 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("'" + c.text + "' width " + std::to_string(c.width));
        EXPECT_EQ(ParseDecimalField(c.text, c.width), c.value);
    }
    EXPECT_EQ(ParseDecimalField("999", 3) & 0xFF, 231u);  // a byte field keeps the low 8 bits
}

TEST(ParseHexField, Values) {
    struct Case {
        std::string text;
        std::uint16_t width;
        std::uint32_t value;
    };
    const Case cases[] = {
        {"fF", 2, 255},
        {"1 ", 2, 0xFFFFFFFF},
        {"1ABCDEF", 0, 0x1ABCDEF},
        {"FFFFFFFF", 0, 0xFFFFFFFF},
        {"123456789", 0, 0xFFFFFFFF},  // nine characters
        {"0x12", 0, 0xFFFFFFFF},
        {"", 0, 0},
        {"a0", 1, 0xA},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("'" + c.text + "' width " + std::to_string(c.width));
        EXPECT_EQ(ParseHexField(c.text, c.width), c.value);
    }
}

TEST(DateTimeTextToSeconds, Values) {
    struct Case {
        const char* date;
        const char* time;
        std::uint32_t seconds;
    };
    const Case cases[] = {
        {"2009-07-06", "06:58:58", 1246863538}, {"2009-07-06", "24:00:00", 0xFFFFFFFF},
        {"2009-02-30", "00:00:00", 1235952000},  // the day is only compared with 1-31: 2009-03-02
        {"2009-1x-06", "00:00:00", 0xFFFFFFFF}, {"2009-07-06", "06:58:58.99", 1246863538},  // hundredths are ignored
        {"1970/01/01", "00.00.01", 1},  // separators are not looked at
        {"Error", "12:00:00", 0xFFFFFFFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.date) + " " + c.time);
        EXPECT_EQ(DateTimeTextToSeconds(c.date, c.time), c.seconds);
    }
}

}  // namespace
}  // namespace tessel
