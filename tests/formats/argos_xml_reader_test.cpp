/*
 * Drives ProtocolArgosXml as a run does: Reset, then Feed chunk after chunk with NextMessage, Take
 * and TakeProblems drained after each, then Finish and a last drain. A fault in one message skips
 * only that message and is reported with a reason and a line, while a malformed, cut or foreign
 * document, an entity declaration, an external reference or over-long markup stops the reader
 * until the next Reset. The tests also require results that do not depend on chunk boundaries,
 * transmissions released chunk by chunk, the same transmissions the DS reader gives for the same
 * messages, and fixed report lines from ArgosXmlProblemLine.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/formats/argos_xml_problem.h"
#include "core/formats/protocol_argos_xml.h"
#include "formats/reader_test_support.h"

namespace tessel {

// Lets gtest print a failing ArgosXmlProblem as its report line, with doc as the file name; it
// sits in namespace tessel so argument-dependent lookup finds it.
inline void PrintTo(const ArgosXmlProblem& p, std::ostream* out) {
    *out << ArgosXmlProblemLine("doc", p);
}

namespace {

using Reason = ArgosXmlProblem::Reason;
using test::DataFile;
using test::kJuly6At065858;
using test::ReadFile;
using test::Take;
using test::Transmission;

// Everything one document yields, each list in the order it came out.
struct DocumentRun {
    std::vector<Transmission> transmissions;
    std::vector<ArgosXmlProblem> problems;
};

// A document read as the run will read a file: chunk after chunk, each drained before the next.
DocumentRun Read(ProtocolArgosXml& reader, std::string_view document, std::size_t chunk) {
    DocumentRun run;
    // Takes every ready message, then every problem, so neither queue carries over into the next
    // Feed.
    auto drain = [&] {
        while (reader.NextMessage()) run.transmissions.push_back(Take(reader));
        for (auto& p : reader.TakeProblems()) run.problems.push_back(std::move(p));
    };
    // Reset comes first, so a reader reused across documents starts with no state; the
    // chunk-boundary and truncation tests rely on this.
    reader.Reset();
    for (std::size_t at = 0; at < document.size(); at += chunk) {
        reader.Feed(document.substr(at, chunk));
        drain();
    }
    // Finish marks the end of input, so a document still open yields its Truncated problem in the
    // last drain.
    reader.Finish();
    drain();
    return run;
}

DocumentRun Read(std::string_view document, std::size_t chunk = 4096) {
    ProtocolArgosXml reader;
    return Read(reader, document, chunk);
}

// Bytes 0, 1, ..., count - 1, wrapping past 255; used for the 31- and 32-byte expectations.
std::vector<std::uint8_t> Counting(std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>(i);
    return bytes;
}

// The bestDate that the expectations read as kJuly6At065858.
constexpr std::string_view kGoodTime = "<bestDate>2009-07-06T06:58:58.000Z</bestDate>";

// One message of PTT `platformId` (lines 4 to 9), then a good one of PTT 40000 (line 11).
std::string OneMessage(std::string_view platformId, std::string_view bestDate, std::string_view collect) {
    const std::string lines[] = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
        "<data version=\"1.0\">",
        "<program><programNumber>9621</programNumber>",
        "<platform>" + std::string(platformId),
        "<satellitePass><satellite>NP</satellite>",
        "<message>",
        std::string(bestDate) + "<compression>1</compression>",
        "<collect><type>0</type>" + std::string(collect) + "</collect>",
        "</message>",
        "</satellitePass></platform>",
        "<platform><platformId>40000</platformId><satellitePass><message>"
        "<bestDate>2009-07-06T07:02:10.000Z</bestDate><collect><rawData>0102</rawData></collect>"
        "</message></satellitePass></platform>",
        "</program>",
        "</data>",
    };
    std::string document;
    for (const auto& line : lines) document += line + "\n";
    return document;
}

// The trailing message's transmission: 07:02:10 is 192 seconds after 06:58:58, and rawData 0102
// gives bytes 1 and 2.
const Transmission kGoodOne{40000, kJuly6At065858 + 192, {1, 2}};

// Each case breaks one element of the first message; the reader must skip only that message,
// report one problem with its reason and line, and still hand on the PTT 40000 message after it.
TEST(ProtocolArgosXml, BadMessagesAreSkippedWithTheirLineAndReasonAndNothingElseIsLost) {
    struct Case {
        const char* legend;
        std::string platformId, bestDate, collect;
        Reason reason;
        std::uint64_t line;
    };
    const std::string id = "<platformId>12345</platformId>";
    const std::string time(kGoodTime);
    // legend: the element at fault and its line (a missing one: the message's line, 6)
    const Case cases[] = {
        {"no rawData in the collect", id, time, "<level>-124</level>", Reason::RawDataMissing, 6},
        {"rawData outside a collect", id, time, "</collect><rawData>0A0B</rawData><collect>", Reason::RawDataMissing,
         6},
        {"empty rawData", id, time, "<rawData></rawData>", Reason::RawDataEmpty, 8},
        {"empty-element rawData", id, time, "<rawData/>", Reason::RawDataEmpty, 8},
        {"blank rawData", id, time, "<rawData>\n  </rawData>", Reason::RawDataEmpty, 8},
        {"three digits", id, time, "<rawData>0A0</rawData>", Reason::RawDataOddLength, 8},
        {"a letter past F", id, time, "<rawData>0G</rawData>", Reason::RawDataNotHexadecimal, 8},
        {"a blank between bytes", id, time, "<rawData>0A 0B</rawData>", Reason::RawDataNotHexadecimal, 8},
        {"a 0x prefix", id, time, "<rawData>0x0A</rawData>", Reason::RawDataNotHexadecimal, 8},
        {"an element inside rawData", id, time, "<rawData>0A<b/>0B</rawData>", Reason::RawDataNotHexadecimal, 8},
        {"no bestDate", id, "", "<rawData>0A0B</rawData>", Reason::BestDateMissing, 6},
        {"date and time with a blank", id, "<bestDate>2009-07-06 06:58:58</bestDate>", "<rawData>0A0B</rawData>",
         Reason::BestDateUnreadable, 7},
        {"month 13", id, "<bestDate>2009-13-06T06:58:58.000Z</bestDate>", "<rawData>0A0B</rawData>",
         Reason::BestDateUnreadable, 7},
        {"not UTC", id, "<bestDate>2009-07-06T06:58:58.000+02:00</bestDate>", "<rawData>0A0B</rawData>",
         Reason::BestDateUnreadable, 7},
        {"empty bestDate", id, "<bestDate/>", "<rawData>0A0B</rawData>", Reason::BestDateUnreadable, 7},
        {"an element inside bestDate", id, "<bestDate>2009-07-06<t/>T06:58:58Z</bestDate>", "<rawData>0A0B</rawData>",
         Reason::BestDateUnreadable, 7},
        {"no platformId", "<platformHexId>3039</platformHexId>", time, "<rawData>0A0B</rawData>",
         Reason::PlatformIdMissing, 6},
        {"hexadecimal platformId", "<platformId>3O39</platformId>", time, "<rawData>0A0B</rawData>",
         Reason::PlatformIdUnreadable, 4},
        {"negative platformId", "<platformId>-5</platformId>", time, "<rawData>0A0B</rawData>",
         Reason::PlatformIdUnreadable, 4},
        {"platformId past 32 bits", "<platformId>4294967296</platformId>", time, "<rawData>0A0B</rawData>",
         Reason::PlatformIdUnreadable, 4},
        {"empty platformId", "<platformId></platformId>", time, "<rawData>0A0B</rawData>", Reason::PlatformIdUnreadable,
         4},
        {"an element inside platformId", "<platformId>123<b>4</b>5</platformId>", time, "<rawData>0A0B</rawData>",
         Reason::PlatformIdUnreadable, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        // Each case uses a fresh reader with the default 4096-byte chunk.
        const DocumentRun run = Read(OneMessage(c.platformId, c.bestDate, c.collect));
        EXPECT_EQ(run.transmissions, std::vector<Transmission>{kGoodOne});
        // The third field, the parser's text, stays empty for message-level problems.
        EXPECT_EQ(run.problems, (std::vector<ArgosXmlProblem>{{c.reason, c.line, {}}}));
    }

    // The same message without a fault is read.
    const DocumentRun run = Read(OneMessage(id, time, "<rawData>0A0B</rawData>"));
    // rawData 0A0B gives bytes 10 and 11.
    EXPECT_EQ(run.transmissions, (std::vector<Transmission>{{12345, kJuly6At065858, {10, 11}}, kGoodOne}));
    EXPECT_TRUE(run.problems.empty());
}

// Cases on how rawData digits become bytes and how bestDate becomes the time, each followed by the
// unchanged PTT 40000 message.
TEST(ProtocolArgosXml, MessageBytesAndTime) {
    struct Case {
        const char* legend;
        std::string bestDate, collect;
        std::uint32_t txTime;
        std::vector<std::uint8_t> bytes;
    };
    const std::string time(kGoodTime);
    std::string longRawData;
    // Forty two-digit values, high digit i / 16 and low digit i % 16: i = 0 gives 00, i = 17 gives
    // 11, i = 39 gives 27, so bytes 0 to 39; keeping the first 32 gives Counting(32).
    for (int i = 0; i < 40; ++i) longRawData += "0123456789abcdef"[i / 16] + std::string(1, "0123456789abcdef"[i % 16]);
    const Case cases[] = {
        {"either case", time, "<rawData>aBcD</rawData>", kJuly6At065858, {0xAB, 0xCD}},
        {"blanks around the digits", time, "<rawData>\n   0A0B\n  </rawData>", kJuly6At065858, {10, 11}},
        {"values after the 32nd are dropped", time, "<rawData>" + longRawData + "</rawData>", kJuly6At065858,
         Counting(32)},
        {"the first rawData, the first collect",
         time,
         "<rawData>0102</rawData></collect><collect><rawData>0304</rawData>",
         kJuly6At065858,
         {1, 2}},
        {"milliseconds are dropped",
         "<bestDate>2009-07-06T06:58:58.999Z</bestDate>",
         "<rawData>01</rawData>",
         kJuly6At065858,
         {1}},
        {"the first bestDate",
         time + "<bestDate>2010-01-01T00:00:00Z</bestDate>",
         "<rawData>01</rawData>",
         kJuly6At065858,
         {1}},
        {"a CDATA section and character references",
         time,
         "<rawData><![CDATA[0A]]>&#x30;B</rawData>",
         kJuly6At065858,
         {10, 11}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        const DocumentRun run = Read(OneMessage("<platformId>12345</platformId>", c.bestDate, c.collect));
        EXPECT_EQ(run.transmissions, (std::vector<Transmission>{{12345, c.txTime, c.bytes}, kGoodOne}));
        EXPECT_TRUE(run.problems.empty());
    }
}

// `compression` counts identical copies: the DS listing prints such a message once, with the
// count, and its reader hands it on once. A `format` block is the service's decoding, not bytes.
TEST(ProtocolArgosXml, CompressedMessageIsOneTransmissionAndFormatBlockIsIgnored) {
    const std::string document = R"(<?xml version="1.0"?>
<data version="1.0"><program><programNumber>9621</programNumber>
<platform><platformId>12345</platformId><satellitePass>
<message><bestDate>2009-07-06T06:58:58.000Z</bestDate><compression>3</compression>
<collect><date>2009-07-06T06:58:58.000Z</date><rawData>0A0B0C</rawData></collect>
<collect><date>2009-07-06T06:59:42.000Z</date><rawData>0A0B0C</rawData></collect>
<collect><date>2009-07-06T07:00:26.000Z</date><rawData>0A0B0C</rawData></collect>
<format><formatName>GPS</formatName><sensor><name>latitude</name><value>45.5</value></sensor>
<rawData>FFFF</rawData><bestDate>2010-01-01T00:00:00Z</bestDate></format>
</message>
<message><format><rawData>0102</rawData></format><bestDate>2009-07-06T07:02:10.000Z</bestDate></message>
</satellitePass></platform></program></data>
)";
    const DocumentRun run = Read(document);
    EXPECT_EQ(run.transmissions, (std::vector<Transmission>{{12345, kJuly6At065858, {10, 11, 12}}}));
    // A rawData only in the format block is none.
    EXPECT_EQ(run.problems, (std::vector<ArgosXmlProblem>{{Reason::RawDataMissing, 11, {}}}));
}

// Times are offsets from 06:58:58: 07:02:10 is +192, 07:12:33 is +815 and 06:58:59 is +1; the
// location element in a pass is passed over.
TEST(ProtocolArgosXml, SeveralProgramsAndPlatformsInDocumentOrder) {
    const std::string document = R"(<data version="1.0">
<program><programNumber>9621</programNumber>
  <platform><platformId>12345</platformId><platformHexId>3039</platformHexId>
    <satellitePass><message><bestDate>2009-07-06T06:58:58.000Z</bestDate><collect><rawData>01</rawData></collect></message>
      <message><bestDate>2009-07-06T07:02:10.000Z</bestDate><collect><rawData>02</rawData></collect></message></satellitePass>
    <satellitePass><location><latitude>45.5</latitude></location>
      <message><bestDate>2009-07-06T07:12:33.000Z</bestDate><collect><rawData>03</rawData></collect></message></satellitePass>
  </platform>
  <platform><platformId>654321</platformId>
    <satellitePass><message><bestDate>2009-07-06T06:58:58.000Z</bestDate><collect><rawData>04</rawData></collect></message></satellitePass>
  </platform>
</program>
<program><programNumber>9622</programNumber>
  <platform><satellitePass><message><bestDate>2009-07-06T06:58:58.000Z</bestDate><collect><rawData>05</rawData></collect></message></satellitePass></platform>
  <platform><platformId>0040000</platformId>
    <satellitePass><message><collect><rawData>06</rawData></collect><bestDate>2009-07-06T06:58:59Z</bestDate></message></satellitePass>
  </platform>
</program>
</data>)";
    const DocumentRun run = Read(document);
    const std::vector<Transmission> expected = {
        {12345, kJuly6At065858, {1}},
        {12345, kJuly6At065858 + 192, {2}},
        {12345, kJuly6At065858 + 815, {3}},
        {654321, kJuly6At065858, {4}},
        // a platform ID is read from its platform only: the next one is not the last one's
        {40000, kJuly6At065858 + 1, {6}},
    };
    EXPECT_EQ(run.transmissions, expected);
    EXPECT_EQ(run.problems, (std::vector<ArgosXmlProblem>{{Reason::PlatformIdMissing, 14, {}}}));
}

std::string Fixture() {
    return ReadFile(DataFile("argos_xml_ds_decimal.xml"));
}

// The messages of ds_decimal.txt, written as the web service delivers them: the XML reader hands on
// exactly what the DS reader hands on from the listing, read line by line as the run reads it.
TEST(ProtocolArgosXml, FixtureGivesTheTransmissionsOfTheDsListingOfTheSameMessages) {
    // The DS listing goes line by line through the reader set of a test registry, giving the three
    // transmissions the XML must match.
    test::TestRegistry registry;
    ReaderSet readers(registry.Registry());
    const test::FileRun ds = test::RunFile(readers, test::ReadLines(DataFile("ds_decimal.txt")));
    ASSERT_EQ(ds.transmissions.size(), 3u);

    const DocumentRun xml = Read(Fixture());
    EXPECT_EQ(xml.transmissions, ds.transmissions);
    EXPECT_TRUE(xml.problems.empty());
}

// A document of good and bad messages that stops being well-formed.
std::string DocumentWithProblems() {
    // Of the three messages only the first stays whole, and an element after the root ends
    // well-formedness.
    std::string document = Fixture();
    // The second message loses its bestDate; the third has an odd rawData.
    const std::string_view secondTime = "<bestDate>2009-07-06T07:02:10.000Z</bestDate>";
    document.erase(document.find(secondTime), secondTime.size());
    // Deleting one digit of the first 0A0B0C0D0E0F leaves eleven digits, an odd length.
    document.replace(document.find("0A0B0C0D0E0F"), 1, "");
    // A second element after the root end gives the junk after document element problem.
    document += "<trailing/>";
    return document;
}

// Every chunk size must give what one Feed of the whole document gives, for a clean document and
// for a faulty one; chunk 1 puts a boundary between every pair of bytes.
TEST(ProtocolArgosXml, ChunkBoundariesAnywhereGiveTheSameResult) {
    for (const std::string& document : {Fixture(), DocumentWithProblems()}) {
        const DocumentRun whole = Read(document, document.size());
        ASSERT_FALSE(whole.transmissions.empty());
        ProtocolArgosXml reader;  // one reader for every run: Reset starts each document afresh
        for (const std::size_t chunk : {1, 2, 3, 5, 7, 13, 64, 511, 4096}) {
            SCOPED_TRACE(chunk);
            const DocumentRun run = Read(reader, document, chunk);
            EXPECT_EQ(run.transmissions, whole.transmissions);
            EXPECT_EQ(run.problems, whole.problems);
        }
    }
    // Read byte by byte, the faulty document yields only its first message and three problems in
    // document order, the last of which stops the reading.
    const DocumentRun run = Read(DocumentWithProblems(), 1);
    EXPECT_EQ(run.transmissions.size(), 1u);
    const std::vector<ArgosXmlProblem> expected = {
        {Reason::BestDateMissing, 54, {}},
        {Reason::RawDataOddLength, 121, {}},
        {Reason::NotWellFormed, 128, "junk after document element"},
    };
    EXPECT_EQ(run.problems, expected);
}

// Transmissions come out as their chunks are fed, not at the end: a big file is never held.
TEST(ProtocolArgosXml, TransmissionsComeOutChunkByChunk) {
    // 212 bytes per message: 31 bytes of rawData (00 to 1E) after a level element that the reader
    // passes over.
    const std::string message =
        "<message><bestDate>2009-07-06T06:58:58.000Z</bestDate><compression>1</compression>"
        "<collect><level>-124</level><rawData>000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E</rawData>"
        "</collect></message>\n";
    // About 4.2 MB in all, far more than one chunk.
    constexpr std::size_t kMessages = 20000;
    std::string document = "<data version=\"1.0\"><program><platform><platformId>12345</platformId><satellitePass>\n";
    for (std::size_t i = 0; i < kMessages; ++i) document += message;
    document += "</satellitePass></platform></program></data>\n";

    constexpr std::size_t kChunk = 4096;
    ProtocolArgosXml reader;
    std::size_t total = 0;
    // The most transmissions that any single Feed released.
    std::size_t mostAfterOneChunk = 0;
    for (std::size_t at = 0; at < document.size(); at += kChunk) {
        reader.Feed(std::string_view(document).substr(at, kChunk));
        std::size_t made = 0;
        while (reader.NextMessage()) {
            // Each transmission is checked as it is taken, so none are kept.
            ASSERT_EQ(Take(reader), (Transmission{12345, kJuly6At065858, Counting(31)}));
            ++made;
        }
        mostAfterOneChunk = std::max(mostAfterOneChunk, made);
        total += made;
    }
    reader.Finish();
    while (reader.NextMessage()) ++total;
    EXPECT_EQ(total, kMessages);
    // A 4096-byte chunk holds at most 19 whole 212-byte messages plus one begun in the chunk
    // before, so no Feed may release more than 20.
    EXPECT_LE(mostAfterOneChunk, kChunk / message.size() + 1);
    EXPECT_TRUE(reader.TakeProblems().empty());
}

// Each case cuts or breaks the fixture; the reader keeps the transmissions finished before the
// fault, reports one stopping problem at the fault's line, and then takes no input until Reset.
TEST(ProtocolArgosXml, TruncatedOrBrokenDocumentKeepsWhatWasReadBeforeAndSaysWhereItBroke) {
    const std::string fixture = Fixture();
    const auto at = [&](std::string_view text) { return fixture.find(text); };
    // One-based line of a byte offset: the newlines before it, plus one.
    auto lineOf = [&](std::size_t offset) {
        return static_cast<std::uint64_t>(std::count(fixture.begin(), fixture.begin() + offset, '\n') + 1);
    };
    struct Case {
        const char* legend;
        std::string document;
        std::size_t transmissions;
        ArgosXmlProblem problem;
    };
    const std::size_t inThirdRawData = at("0A0B0C0D");
    // Five characters past the start of <compression>12, inside the tag name.
    const std::size_t inTagName = at("<compression>12") + 5;
    const std::size_t inSecondCollect = at("<doppler>-1310.7");
    // The following text picks out one particular platformHexId end tag; replacing its 16
    // characters with </platformHexI> makes it mismatch.
    const std::size_t brokenTag = at("</platformHexId>\n      <satellitePass>\n        <satellite>NK");
    // The broken start tag case inserts < at inTagName, giving <comp<ression, an invalid token.
    const Case cases[] = {
        {"cut in a rawData", fixture.substr(0, inThirdRawData), 2, {Reason::Truncated, lineOf(inThirdRawData), {}}},
        {"cut in a tag name", fixture.substr(0, inTagName), 2, {Reason::Truncated, lineOf(inTagName), {}}},
        // the message being read when the input ends is not handed on
        {"cut in the second collect of a message",
         fixture.substr(0, inSecondCollect),
         1,
         {Reason::Truncated, lineOf(inSecondCollect), {}}},
        {"cut after the last message",
         fixture.substr(0, at("</program>")),
         3,
         {Reason::Truncated, lineOf(at("</program>")), {}}},
        {"a broken end tag",
         std::string(fixture).replace(brokenTag, 16, "</platformHexI>"),
         2,
         {Reason::NotWellFormed, lineOf(brokenTag), "mismatched tag"}},
        {"a broken start tag",
         std::string(fixture).replace(inTagName, 0, "<"),
         2,
         {Reason::NotWellFormed, lineOf(inTagName), "not well-formed (invalid token)"}},
    };
    // A clean read of the fixture; each case expects its first n transmissions.
    const DocumentRun all = Read(fixture);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        ProtocolArgosXml reader;
        // 100-byte chunks, so the fault falls inside some chunk.
        const DocumentRun run = Read(reader, c.document, 100);
        EXPECT_EQ(run.transmissions,
                  std::vector<Transmission>(all.transmissions.begin(), all.transmissions.begin() + c.transmissions));
        EXPECT_EQ(run.problems, std::vector<ArgosXmlProblem>{c.problem});
        EXPECT_TRUE(reader.Stopped());
        // Nothing more is read once stopped; the next document starts afresh.
        reader.Feed(fixture);
        // Feed and Finish while stopped must yield no message and no problem.
        reader.Finish();
        EXPECT_FALSE(reader.NextMessage());
        EXPECT_TRUE(reader.TakeProblems().empty());
        // Read calls Reset, after which the whole fixture reads normally and Stopped is false
        // again.
        EXPECT_EQ(Read(reader, fixture, 4096).transmissions, all.transmissions);
        EXPECT_FALSE(reader.Stopped());
    }
}

// An ENTITY declaration or an externally referenced document type stops the reading at its line,
// before any message is handed on.
TEST(ProtocolArgosXml, EntityDeclarationsAndExternalReferencesAreRefused) {
    struct Case {
        const char* legend;
        std::string prolog;
        ArgosXmlProblem problem;
    };
    std::string laughs = "<!DOCTYPE data [\n<!ENTITY lol \"0A0A0A0A0A\">\n";
    for (int i = 1; i < 10; ++i) {
        const std::string previous = i == 1 ? "lol" : "lol" + std::to_string(i - 1);
        const std::string use = "&" + previous + ";";
        laughs += "<!ENTITY lol" + std::to_string(i) + " \"" + use + use + use + use + use + "\">\n";
    }
    laughs += "]>\n";
    const Case cases[] = {
        {"an internal entity", "<!DOCTYPE data [\n<!ENTITY bytes \"0A0B\">\n]>\n", {Reason::EntityDeclaration, 2, {}}},
        {"a billion laughs", laughs, {Reason::EntityDeclaration, 2, {}}},
        {"an external entity",
         "<!DOCTYPE data [\n\n<!ENTITY bytes SYSTEM \"file:///etc/hostname\">\n]>\n",
         {Reason::EntityDeclaration, 3, {}}},
        {"a parameter entity",
         "<!DOCTYPE data [<!ENTITY % p SYSTEM \"http://example.org/p.dtd\"> %p;]>\n",
         {Reason::EntityDeclaration, 1, {}}},
        {"an external document type",
         "\n<!DOCTYPE data SYSTEM \"http://example.org/argos.dtd\">\n",
         {Reason::ExternalReference, 2, {}}},
        {"a public document type",
         "<!DOCTYPE data PUBLIC \"-//A//B\" \"argos.dtd\">\n",
         {Reason::ExternalReference, 1, {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        const std::string document = c.prolog +
                                     "<data><program><platform><platformId>12345</platformId><satellitePass>"
                                     "<message><bestDate>2009-07-06T06:58:58Z</bestDate>"
                                     "<collect><rawData>&bytes;</rawData></collect></message>"
                                     "</satellitePass></platform></program></data>\n";
        ProtocolArgosXml reader;
        // 7-byte chunks split the declarations across Feed calls.
        const DocumentRun run = Read(reader, document, 7);
        EXPECT_TRUE(run.transmissions.empty());
        EXPECT_EQ(run.problems, std::vector<ArgosXmlProblem>{c.problem});
        EXPECT_TRUE(reader.Stopped());
    }

    // A document type that only names the root declares nothing and refers to nothing.
    const DocumentRun run = Read("<!DOCTYPE data>\n" + Fixture().substr(Fixture().find("<data")));
    EXPECT_EQ(run.transmissions.size(), 3u);
    EXPECT_TRUE(run.problems.empty());
}

TEST(ProtocolArgosXml, DeclaredEncodings) {
    // \xE9 is one Latin-1 byte inside platformName, valid only where ISO-8859-1 is declared.
    const std::string body =
        "<data><program><platform><platformId>12345</platformId><platformName>B\xE9"
        "casseau</platformName><satellitePass><message><bestDate>2009-07-06T06:58:58Z</bestDate>"
        "<collect><rawData>0A</rawData></collect></message></satellitePass></platform></program></data>";
    const std::vector<Transmission> one = {{12345, kJuly6At065858, {10}}};

    const DocumentRun latin1 = Read("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n" + body);
    EXPECT_EQ(latin1.transmissions, one);
    EXPECT_TRUE(latin1.problems.empty());

    std::string utf8Body = body;
    // The same letter as a two-byte UTF-8 sequence, here behind a byte-order mark and a UTF-8
    // declaration.
    utf8Body.replace(utf8Body.find('\xE9'), 1, "\xC3\xA9");
    const DocumentRun utf8 = Read("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + utf8Body);
    EXPECT_EQ(utf8.transmissions, one);
    EXPECT_TRUE(utf8.problems.empty());

    // A Latin-1 byte in a document declared UTF-8 is a fault where it stands.
    const DocumentRun wrong = Read("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + body);
    EXPECT_TRUE(wrong.transmissions.empty());
    EXPECT_EQ(wrong.problems,
              (std::vector<ArgosXmlProblem>{{Reason::NotWellFormed, 2, "not well-formed (invalid token)"}}));
}

TEST(ProtocolArgosXml, OtherDocumentsAndEndlessMarkupStopTheReading) {
    const DocumentRun kml = Read("<?xml version=\"1.0\"?>\n<kml><Document/></kml>\n");
    EXPECT_EQ(kml.problems, (std::vector<ArgosXmlProblem>{{Reason::NotArgosDocument, 2, {}}}));

    const DocumentRun empty = Read("");
    EXPECT_EQ(empty.problems, (std::vector<ArgosXmlProblem>{{Reason::Truncated, 1, {}}}));

    // A tag whose attribute never ends would be held whole by the parser: refused past 1 MiB.
    ProtocolArgosXml reader;
    reader.Feed("<data><program><platform>\n<platformModel name=\"");
    const std::string block(4096, 'a');
    std::size_t fed = 0;
    // Feeds 4096-byte blocks until the reader stops, giving up at four times the limit so that a
    // reader which never stops still ends the loop.
    while (!reader.Stopped() && fed < 4 * ProtocolArgosXml::kMaxMarkupBytes) {
        reader.Feed(block);
        fed += block.size();
    }
    EXPECT_TRUE(reader.Stopped());
    EXPECT_LE(fed, ProtocolArgosXml::kMaxMarkupBytes + block.size());
    EXPECT_EQ(reader.TakeProblems(), (std::vector<ArgosXmlProblem>{{Reason::MarkupTooLong, 2, {}}}));
}

// Message-level reasons print Message skipped and stopping ones Reading stopped, as file:line:
// text; NotWellFormed appends the parser's text.
TEST(ProtocolArgosXml, ProblemLines) {
    struct Case {
        ArgosXmlProblem problem;
        std::string_view line;
    };
    const Case cases[] = {
        {{Reason::RawDataMissing, 6, {}}, "in/a.xml:6: Message skipped: rawData missing."},
        {{Reason::RawDataEmpty, 8, {}}, "in/a.xml:8: Message skipped: rawData empty."},
        {{Reason::RawDataOddLength, 57, {}}, "in/a.xml:57: Message skipped: rawData of odd length."},
        {{Reason::RawDataNotHexadecimal, 8, {}}, "in/a.xml:8: Message skipped: rawData not hexadecimal."},
        {{Reason::BestDateMissing, 6, {}}, "in/a.xml:6: Message skipped: bestDate missing."},
        {{Reason::BestDateUnreadable, 7, {}}, "in/a.xml:7: Message skipped: bestDate unreadable."},
        {{Reason::PlatformIdMissing, 6, {}}, "in/a.xml:6: Message skipped: platformId missing."},
        {{Reason::PlatformIdUnreadable, 4, {}}, "in/a.xml:4: Message skipped: platformId unreadable."},
        {{Reason::NotWellFormed, 17, "mismatched tag"}, "in/a.xml:17: Reading stopped: mismatched tag."},
        {{Reason::Truncated, 120, {}}, "in/a.xml:120: Reading stopped: truncated document."},
        {{Reason::EntityDeclaration, 2, {}}, "in/a.xml:2: Reading stopped: entity declaration refused."},
        {{Reason::ExternalReference, 1, {}}, "in/a.xml:1: Reading stopped: external reference refused."},
        {{Reason::NotArgosDocument, 2, {}}, "in/a.xml:2: Reading stopped: not an Argos web service document."},
        {{Reason::MarkupTooLong, 2, {}}, "in/a.xml:2: Reading stopped: markup longer than 1 MiB."},
    };
    for (const auto& c : cases) EXPECT_EQ(ArgosXmlProblemLine("in/a.xml", c.problem), c.line);
    EXPECT_EQ(ProtocolArgosXml().FormatName(), "Argos web service XML");
    EXPECT_EQ(ProtocolArgosXml::kSummaryLine, "Argos web service XML format detected.");
}

}  // namespace
}  // namespace tessel
