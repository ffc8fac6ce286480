#include "core/formats/protocol_ds.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "formats/reader_test_support.h"

namespace tessel {
namespace {

using test::kJuly6At065858;
using test::Take;
using test::Transmission;

constexpr std::string_view kHeader = "09621 12345  32  4 B 2009-07-06 06:40:12  45.503  -73.587";
constexpr std::string_view kTime = "2009-07-06 06:58:58";

// A DS data line: with a date and time a first line, without one a continuation. Each value is
// written as given, ending in column 38, 51, 64 or 77.
std::string DsLine(std::string_view dateTime, std::initializer_list<std::string_view> values) {
    std::string line(78, ' ');
    if (!dateTime.empty()) line.replace(6, dateTime.size(), dateTime).replace(26, 2, " 1");
    constexpr std::array<std::size_t, 4> kEnds = {38, 51, 64, 77};
    std::size_t i = 0;
    for (const auto v : values) {
        line.replace(kEnds[i] + 1 - v.size(), v.size(), v);
        ++i;
    }
    line.resize(kEnds[i - 1] + 1);
    return line;
}

std::vector<std::uint8_t> Counting(std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>(i);
    return bytes;
}

std::string Decimal(std::size_t value) {
    std::string text = std::to_string(value);
    return std::string(3 - text.size(), ' ') + text;
}

// A decimal transmission of `count` values 0, 1, 2, ... in lines of four and a last shorter line.
std::vector<std::string> DecimalTransmission(std::size_t count) {
    std::vector<std::string> lines;
    for (std::size_t first = 0; first < count; first += 4) {
        std::vector<std::string> texts;
        for (std::size_t v = first; v < std::min(first + 4, count); ++v) texts.push_back(Decimal(v));
        std::vector<std::string_view> views(texts.begin(), texts.end());
        lines.push_back(texts.size() == 4 ? DsLine(first == 0 ? kTime : "", {views[0], views[1], views[2], views[3]})
                                          : DsLine("", {views[0], views[1], views[2]}));
    }
    return lines;
}

class ProtocolDsTest : public ::testing::Test {
protected:
    // A decimal reader inside the block of PTT 12345.
    void StartDecimal() {
        ASSERT_TRUE(ds_.IdentifyLine(DsLine(kTime, {"100", " 12", " 34", " 56"})));
        ASSERT_FALSE(ds_.ParseLine(kHeader));
    }
    // Feeds lines, taking each completed transmission into taken_; returns the indexes of the lines
    // that completed one.
    std::vector<std::size_t> Feed(const std::vector<std::string>& lines) {
        std::vector<std::size_t> closing;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (!ds_.ParseLine(lines[i])) continue;
            closing.push_back(i);
            taken_.push_back(Take(ds_));
        }
        return closing;
    }

    ProtocolDs ds_;
    std::vector<Transmission> taken_;
};

TEST_F(ProtocolDsTest, IdentifiesOnlyLinesThatSettleTheNotation) {
    struct Case {
        std::string line;
        bool identifies;
        std::uint16_t variant;
        const char* name;
    };
    // legend: a data line is identifying when a decimal value has three digits (A1) or a hex value
    // has a letter (A2); lines that fit both notations, headers and continuations do not identify.
    const Case cases[] = {
        {DsLine(kTime, {"201", " 12", " 34", "  7"}), true, ProtocolDs::kDecimal, "A1"},
        {DsLine(kTime, {" 12", " 34", "  7", "255"}), true, ProtocolDs::kDecimal, "A1"},
        {DsLine(kTime, {"12", "3a", "00", "01"}), true, ProtocolDs::kHexadecimal, "A2"},
        {DsLine(kTime, {"12", "34", "00", "F1"}), true, ProtocolDs::kHexadecimal, "A2"},
        {DsLine(kTime, {" 12", " 34", " 56", " 78"}), false, ProtocolDs::kUnknownVariant, "Unknown"},
        {DsLine(kTime, {" 12", " 34", "  7", " 78"}), false, ProtocolDs::kUnknownVariant, "Unknown"},
        {DsLine(kTime, {"201", " 12", " 34"}), false, ProtocolDs::kUnknownVariant, "Unknown"},
        {DsLine("", {"201", "202", "203", "204"}), false, ProtocolDs::kUnknownVariant, "Unknown"},
        {std::string(kHeader), false, ProtocolDs::kUnknownVariant, "Unknown"},
        {"09621 123456  32  4 B", false, ProtocolDs::kUnknownVariant, "Unknown"},
    };
    for (const auto& c : cases) {
        ProtocolDs ds;
        EXPECT_EQ(ds.IdentifyLine(c.line), c.identifies) << c.line;
        EXPECT_EQ(ds.Variant(), c.variant) << c.line;
        EXPECT_EQ(ds.FormatName(), c.name) << c.line;
    }
}

TEST_F(ProtocolDsTest, ThirtyOneValuesEndAtTheLastLineThirtyTwoAtTheNextLine) {
    StartDecimal();
    auto lines = DecimalTransmission(31);
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(Feed(lines), std::vector<std::size_t>{7});
    EXPECT_EQ(taken_, (std::vector<Transmission>{{12345, kJuly6At065858, Counting(31)}}));

    // Each of these closes a 32-value transmission; the first line and the header are kept for the next.
    const std::string closers[] = {DsLine(kTime, {" 12", " 34", " 56", " 78"}), std::string(kHeader),
                                   "Total 2 messages", DsLine("", {"  1", "  2"})};
    for (const auto& closer : closers) {
        ProtocolDs ds;
        ds.IdentifyLine(DsLine(kTime, {"100", " 12", " 34", " 56"}));
        ds.ParseLine(kHeader);
        for (const auto& line : DecimalTransmission(32)) EXPECT_FALSE(ds.ParseLine(line)) << closer;
        EXPECT_TRUE(ds.HasMessage());
        EXPECT_TRUE(ds.ParseLine(closer)) << closer;
        EXPECT_EQ(Take(ds), (Transmission{12345, kJuly6At065858, Counting(32)})) << closer;
    }
}

TEST_F(ProtocolDsTest, ValueFieldsAndClosingLines) {
    StartDecimal();
    const std::vector<std::string> lines = {
        DsLine(kTime, {"  7", "999", " 12", "255"}),
        "      ",  // blank lines change nothing
        DsLine("", {"  0", "  1", "  2", "  3"}),
        DsLine("", {"  8", "  9"}),  // closes without its two values
        DsLine("2009-07-06 07:00:00", {" 10", " 20", " 30", " 40"}),
    };
    EXPECT_EQ(Feed(lines), std::vector<std::size_t>{3});
    EXPECT_EQ(taken_, (std::vector<Transmission>{{12345, kJuly6At065858, {7, 231, 12, 255, 0, 1, 2, 3}}}));
    EXPECT_EQ(Take(ds_), (Transmission{12345, kJuly6At065858 + 62, {10, 20, 30, 40}}));
}

TEST_F(ProtocolDsTest, HeaderWithSixDigitIdAndBlockEnd) {
    StartDecimal();
    const std::vector<std::string> lines = {
        "09621 123456  32  4 B",
        DsLine(kTime, {" 10", " 20", " 30", " 40"}),
        "  End of listing",                           // not indented: ends the block and the transmission
        DsLine(kTime, {" 50", " 60", " 70", " 80"}),  // outside any block: ignored
        "09621 54321  32  4 B",
        DsLine(kTime, {" 90", "  1", "  2", "  3"}),
    };
    EXPECT_EQ(Feed(lines), std::vector<std::size_t>{2});
    EXPECT_EQ(taken_, (std::vector<Transmission>{{123456, kJuly6At065858, {10, 20, 30, 40}}}));
    EXPECT_EQ(Take(ds_), (Transmission{54321, kJuly6At065858, {90, 1, 2, 3}}));
}

TEST_F(ProtocolDsTest, LowerAndUpperCaseHexReadTheSame) {
    for (const auto* text : {"ab", "AB"}) {
        ProtocolDs ds;
        ASSERT_TRUE(ds.IdentifyLine(DsLine(kTime, {text, "cD", "0e", "F0"})));
        ds.ParseLine(kHeader);
        EXPECT_FALSE(ds.ParseLine(DsLine(kTime, {text, "cD", "0e", "F0"})));
        EXPECT_TRUE(ds.ParseLine(DsLine("", {"01", "02", text})));
        EXPECT_EQ(Take(ds), (Transmission{12345, kJuly6At065858, {0xAB, 0xCD, 0x0E, 0xF0, 1, 2, 0xAB}})) << text;
    }
}

TEST_F(ProtocolDsTest, ShortFirstLineHandsOnWhatIsHeldAndCarriesNothing) {
    StartDecimal();
    const std::string shortFirst = DsLine("2009-07-06 07:00:00", {" 50", " 60", " 70"});
    EXPECT_FALSE(ds_.ParseLine(DsLine(kTime, {" 10", " 20", " 30", " 40"})));
    EXPECT_TRUE(ds_.ParseLine(shortFirst));  // kept back; the held transmission goes first
    EXPECT_EQ(Take(ds_), (Transmission{12345, kJuly6At065858, {10, 20, 30, 40}}));
    // The kept line is parsed first and leaves nothing; the next line then starts afresh.
    EXPECT_FALSE(ds_.ParseLine(DsLine(kTime, {" 11", " 21", " 31", " 41"})));
    EXPECT_EQ(Take(ds_).bytes, (std::vector<std::uint8_t>{11, 21, 31, 41}));

    EXPECT_TRUE(ds_.ParseLine(shortFirst));  // nothing held: an empty transmission
    EXPECT_FALSE(ds_.HasMessage());
}

TEST_F(ProtocolDsTest, BadDateKeepsTheValues) {
    StartDecimal();
    ds_.ParseLine(DsLine("2009-13-06 06:58:58", {" 10", " 20", " 30", " 40"}));
    EXPECT_TRUE(ds_.ParseLine(DsLine("", {"  1", "  2", "  3"})));
    EXPECT_EQ(Take(ds_), (Transmission{12345, 0xFFFFFFFF, {10, 20, 30, 40, 1, 2, 3}}));
}

TEST_F(ProtocolDsTest, ValuesAfterTheThirtySecondAreDropped) {
    StartDecimal();
    auto lines = DecimalTransmission(32);
    lines.push_back(DsLine("", {"201", "202", "203", "204"}));
    lines.push_back(DsLine("", {"205", "206", "207"}));
    EXPECT_EQ(Feed(lines), std::vector<std::size_t>{9});
    ASSERT_EQ(taken_.size(), 1u);
    EXPECT_EQ(taken_[0].bytes, Counting(32));
}

TEST_F(ProtocolDsTest, ResetForgetsTheNotationButNotTheBlock) {
    StartDecimal();
    ds_.ParseLine(DsLine(kTime, {" 10", " 20", " 30", " 40"}));
    ds_.Reset();
    EXPECT_FALSE(ds_.HasMessage());
    EXPECT_EQ(ds_.FormatName(), "Unknown");
    ASSERT_TRUE(ds_.IdentifyLine(DsLine(kTime, {"201", " 12", " 34", "  7"})));
    EXPECT_FALSE(ds_.ParseLine(DsLine(kTime, {" 10", " 20", " 30", " 40"})));  // no header needed
    EXPECT_EQ(Take(ds_).pttId, 12345u);
}

}  // namespace
}  // namespace tessel
