// The Argos web service XML writer of the test tools, checked with the product's readers: what it
// writes reads back (expat, through the XML reader) as the transmissions it was given, and as the
// DS listing of the same messages reads; its passes group the messages as the service does.

#include "msgenc/argos_xml_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/formats/protocol_argos_xml.h"
#include "core/formats/protocol_ds.h"
#include "formats/reader_test_support.h"
#include "msgenc/format_writer.h"

namespace tessel {
namespace {

using msgenc::ArgosMessage;
using msgenc::ArgosXmlLayout;
using test::Take;
using test::Transmission;

constexpr std::uint32_t kTx = 1246863538;  // 2009-07-06 06:58:58

std::vector<std::uint8_t> Bytes(std::size_t count, std::uint8_t first) {
    std::vector<std::uint8_t> bytes(count);
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>(first + 37 * i);
    return bytes;
}

// A reader's view of each message: the values after the 32nd are dropped.
std::vector<Transmission> Expected(const std::vector<ArgosMessage>& messages) {
    std::vector<Transmission> expected;
    for (const auto& m : messages) {
        const std::size_t kept = std::min(m.bytes.size(), Protocol::kMessageCapacity);
        expected.push_back({m.pttId, m.txTime, {m.bytes.begin(), m.bytes.begin() + static_cast<long>(kept)}});
    }
    return expected;
}

// The writer's pieces, taken after every message, fed to the reader as they come.
std::vector<Transmission> WriteAndRead(const std::vector<ArgosMessage>& messages, const ArgosXmlLayout& layout,
                                       std::vector<ArgosXmlProblem>& problems) {
    msgenc::ArgosXmlWriter writer(layout);
    ProtocolArgosXml reader;
    std::vector<Transmission> read;
    auto feed = [&](const std::string& piece) {
        reader.Feed(piece);
        while (reader.NextMessage()) read.push_back(Take(reader));
    };
    for (const auto& m : messages) {
        writer.Add(m);
        feed(writer.TakeText());
    }
    writer.Finish();
    feed(writer.TakeText());
    reader.Finish();
    while (reader.NextMessage()) read.push_back(Take(reader));
    problems = reader.TakeProblems();
    return read;
}

TEST(ArgosXmlWriter, WritesDocumentsTheReaderReadsBackMessageForMessage) {
    const std::vector<ArgosMessage> mixed = {
        {12345, kTx, Bytes(24, 1)},         {12345, kTx + 90, Bytes(11, 2)},    {12345, kTx + 7200, Bytes(28, 3)},
        {123456, kTx + 30, Bytes(32, 4)},   {54321, kTx + 60, Bytes(3, 5)},     {12345, kTx + 9000, Bytes(1, 6)},
        {40001, kTx + 86400, Bytes(40, 7)}, {40001, kTx + 86460, Bytes(27, 8)},
    };
    std::vector<ArgosMessage> copies = mixed;
    for (std::size_t i = 0; i < copies.size(); ++i) copies[i].compression = 1 + static_cast<std::uint32_t>(i % 4);
    ArgosXmlLayout formats;
    formats.formatBlocks = true;
    formats.lowerCaseHex = true;
    ArgosXmlLayout onePerPass;
    onePerPass.messagesPerPass = 1;
    ArgosXmlLayout longPasses;
    longPasses.passSeconds = 100000;
    longPasses.messagesPerPass = 100;
    struct Case {
        const char* legend;
        std::vector<ArgosMessage> messages;
        ArgosXmlLayout layout;
    };
    // legend: what the document holds beyond the default layout
    const Case cases[] = {
        {"several PTTs, passes and platforms", mixed, {}},      {"format blocks, lower-case digits", mixed, formats},
        {"one to four copies of each message", copies, {}},     {"a pass per message", mixed, onePerPass},
        {"passes as long as the PTT stays", mixed, longPasses}, {"no messages", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        std::vector<ArgosXmlProblem> problems;
        EXPECT_EQ(WriteAndRead(c.messages, c.layout, problems), Expected(c.messages));
        EXPECT_TRUE(problems.empty());
        // The pieces make the whole document.
        std::string pieces;
        msgenc::ArgosXmlWriter writer(c.layout);
        for (const auto& m : c.messages) {
            writer.Add(m);
            pieces += writer.TakeText();
        }
        writer.Finish();
        pieces += writer.TakeText();
        EXPECT_EQ(pieces, msgenc::ArgosXmlDocument(c.messages, c.layout));
    }
}

// The texts of every `name` element, in document order.
std::vector<std::string> Values(std::string_view document, std::string_view name) {
    const std::string open = "<" + std::string(name) + ">";
    const std::string close = "</" + std::string(name) + ">";
    std::vector<std::string> values;
    for (auto at = document.find(open); at != std::string_view::npos; at = document.find(open, at)) {
        at += open.size();
        values.emplace_back(document.substr(at, document.find(close, at) - at));
    }
    return values;
}

std::size_t Count(std::string_view document, std::string_view tag) {
    std::size_t count = 0;
    for (auto at = document.find(tag); at != std::string_view::npos; at = document.find(tag, at + 1)) ++count;
    return count;
}

TEST(ArgosXmlWriter, GroupsConsecutiveMessagesOfAPttIntoPasses) {
    struct Case {
        const char* legend;
        std::vector<ArgosMessage> messages;
        std::vector<std::string> platformIds, nbMessage, locationClass;
        std::size_t collects;
    };
    const auto b = Bytes(4, 9);
    // legend: the messages' PTTs and spacing; the passes' message counts; location classes
    const Case cases[] = {
        {"three of one PTT within a pass", {{1, kTx, b}, {1, kTx + 100, b}, {1, kTx + 900, b}}, {"1"}, {"3"}, {"A"}, 3},
        {"three of one PTT, 901 s apart: a pass each, none located",
         {{1, kTx, b}, {1, kTx + 901, b}, {1, kTx + 1802, b}},
         {"1"},
         {"1", "1", "1"},
         {},
         3},
        {"PTT 1, 2, 1: a platform for each run",
         {{1, kTx, b}, {2, kTx + 10, b}, {1, kTx + 20, b}},
         {"1", "2", "1"},
         {"1", "1", "1"},
         {},
         3},
        {"seven a minute apart: five and two",
         {{7, kTx, b},
          {7, kTx + 60, b},
          {7, kTx + 120, b},
          {7, kTx + 180, b},
          {7, kTx + 240, b},
          {7, kTx + 300, b},
          {7, kTx + 360, b}},
         {"7"},
         {"5", "2"},
         {"1", "B"},
         7},
        {"one message received twice: located", {{3, kTx, b, 2}}, {"3"}, {"2"}, {"B"}, 2},
        {"an earlier message opens a pass", {{3, kTx, b}, {3, kTx - 60, b}}, {"3"}, {"1", "1"}, {}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        const std::string document = msgenc::ArgosXmlDocument(c.messages);
        EXPECT_EQ(Values(document, "platformId"), c.platformIds);
        EXPECT_EQ(Values(document, "nbMessage"), c.nbMessage);
        EXPECT_EQ(Values(document, "locationClass"), c.locationClass);
        EXPECT_EQ(Count(document, "<collect>"), c.collects);
        EXPECT_EQ(Count(document, "<message>"), c.messages.size());
    }
}

// The DS listing of `messages`, read by the DS reader as the run reads a file: detection, then
// every line from the first.
std::vector<Transmission> ReadDs(const std::vector<ArgosMessage>& messages, bool hex) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < messages.size(); ++i) {
        if (i == 0 || messages[i - 1].pttId != messages[i].pttId)
            lines.push_back(msgenc::DsHeaderLine(messages[i].pttId));
        for (auto& line : msgenc::DsTransmissionLines(messages[i].txTime, messages[i].bytes, hex))
            lines.push_back(std::move(line));
    }
    ProtocolDs ds;
    for (const auto& line : lines) {
        if (ds.IdentifyLine(line)) break;
    }
    std::vector<Transmission> read;
    for (const auto& line : lines) {
        if (ds.ParseLine(line)) read.push_back(Take(ds));
    }
    if (ds.HasMessage()) read.push_back(Take(ds));
    return read;
}

TEST(ArgosXmlWriter, GivesTheTransmissionsOfTheDsListingOfTheSameMessages) {
    // The lengths a DS listing carries: whole lines of four, or a last line of three.
    std::vector<ArgosMessage> messages;
    for (std::uint32_t i = 0; i < 28; ++i) {
        const std::uint32_t ptt = i < 14 ? 12345 : 123456;
        const std::size_t length = 4 * (1 + i % 14 / 2) + (i % 2 == 0 ? 0 : 3);
        messages.push_back({ptt, kTx + i * 3600, Bytes(length, static_cast<std::uint8_t>(i * 11))});
    }
    for (const bool hex : {false, true}) {
        SCOPED_TRACE(hex ? "hexadecimal listing" : "decimal listing");
        std::vector<ArgosXmlProblem> problems;
        const auto xml = WriteAndRead(messages, {}, problems);
        EXPECT_EQ(xml, ReadDs(messages, hex));
        EXPECT_EQ(xml.size(), messages.size());
    }
}

}  // namespace
}  // namespace tessel
