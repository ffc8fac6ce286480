// Reading speed of the same messages as an Argos DS listing (ProtocolDs, line by line, the lines
// cut here as the run cuts them) and as Argos web service XML (ProtocolArgosXml, fed 64 KiB
// chunks): messages per second, and the bytes each format takes for them.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "core/formats/protocol_argos_xml.h"
#include "core/formats/protocol_ds.h"
#include "core/time/calendar_time.h"
#include "msgenc/format_writer.h"

namespace tessel {
namespace {

constexpr std::uint32_t kPlatforms = 20;
constexpr std::uint32_t kMessagesPerPlatform = 200;
constexpr std::uint32_t kMessagesPerPass = 5;
constexpr std::size_t kMessageBytes = 31;
constexpr std::uint32_t kStart = 1246863538;  // 2009-07-06 06:58:58
constexpr std::size_t kChunk = 64 * 1024;

struct Message {
    std::uint32_t pttId;
    std::uint32_t txTime;
    std::vector<std::uint8_t> bytes;
};

std::vector<Message> Messages() {
    std::vector<Message> messages;
    std::uint32_t random = 12345;
    for (std::uint32_t p = 0; p < kPlatforms; ++p) {
        for (std::uint32_t m = 0; m < kMessagesPerPlatform; ++m) {
            Message message{40000 + p * 1111, kStart + m * 100, std::vector<std::uint8_t>(kMessageBytes)};
            for (auto& b : message.bytes) {
                random = random * 1103515245u + 12345u;
                b = static_cast<std::uint8_t>(random >> 16);
            }
            messages.push_back(std::move(message));
        }
    }
    return messages;
}

std::string DsListing(const std::vector<Message>& messages) {
    std::string text;
    std::uint32_t ptt = 0;
    for (const auto& m : messages) {
        if (m.pttId != ptt) {
            ptt = m.pttId;
            text += msgenc::DsHeaderLine(ptt) + "\n";
        }
        for (const auto& line : msgenc::DsTransmissionLines(m.txTime, m.bytes, true)) text += line + "\n";
    }
    return text;
}

std::string IsoTime(std::uint32_t seconds) {
    const CalendarTime c = SecondsToCalendar(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%04u-%02u-%02uT%02u:%02u:%02u.000Z", unsigned{c.year}, unsigned{c.month},
                  unsigned{c.day}, unsigned{c.hour}, unsigned{c.minute}, unsigned{c.second});
    return text;
}

std::string Hex(const std::vector<std::uint8_t>& bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (const auto b : bytes) {
        text += kDigits[b >> 4];
        text += kDigits[b & 15];
    }
    return text;
}

// The service's layout, indented as it delivers it: every pass with its location and diagnostic,
// every message with one collect and, when asked, the service's own decoding in a format block.
std::string WebServiceXml(const std::vector<Message>& messages, bool formatBlocks) {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<data version=\"1.0\">\n  <program>\n"
        "    <programNumber>9621</programNumber>\n";
    for (std::size_t i = 0; i < messages.size(); ++i) {
        const Message& m = messages[i];
        const bool firstOfPlatform = i == 0 || messages[i - 1].pttId != m.pttId;
        const bool firstOfPass = firstOfPlatform || i % kMessagesPerPass == 0;
        if (firstOfPass && i != 0) text += "      </satellitePass>\n";
        if (firstOfPlatform) {
            if (i != 0) text += "    </platform>\n";
            text += "    <platform>\n      <platformId>" + std::to_string(m.pttId) + "</platformId>\n";
        }
        if (firstOfPass) {
            text += "      <satellitePass>\n        <satellite>NP</satellite>\n        <bestMsgDate>" +
                    IsoTime(m.txTime) +
                    "</bestMsgDate>\n        <duration>420</duration>\n        <nbMessage>5</nbMessage>\n"
                    "        <message120>0</message120>\n        <bestLevel>-124</bestLevel>\n"
                    "        <frequency>401677836.0</frequency>\n        <location>\n          <locationDate>" +
                    IsoTime(m.txTime) +
                    "</locationDate>\n          <latitude>45.503</latitude>\n          <longitude>-73.587</longitude>\n"
                    "          <altitude>0</altitude>\n          <locationClass>B</locationClass>\n"
                    "          <diagnostic>\n            <nopc>3</nopc>\n            <errorRadius>1500</errorRadius>\n"
                    "            <semiMajor>3000</semiMajor>\n            <semiMinor>750</semiMinor>\n"
                    "            <orientation>45</orientation>\n            <hdop>0</hdop>\n          </diagnostic>\n"
                    "        </location>\n";
        }
        text += "        <message>\n          <bestDate>" + IsoTime(m.txTime) +
                "</bestDate>\n          <compression>1</compression>\n          <collect>\n"
                "            <type>0</type>\n            <alarm>0</alarm>\n            <concatenated>0</concatenated>\n"
                "            <date>" +
                IsoTime(m.txTime) +
                "</date>\n            <level>-124</level>\n            <doppler>1102.5</doppler>\n"
                "            <rawData>" +
                Hex(m.bytes) + "</rawData>\n          </collect>\n";
        if (formatBlocks) {
            text += "          <format>\n            <formatName>GPS</formatName>\n";
            for (const char* name : {"latitude", "longitude", "date", "battery"}) {
                text += std::string("            <sensor>\n              <name>") + name +
                        "</name>\n              <value>45.5103</value>\n            </sensor>\n";
            }
            text += "          </format>\n";
        }
        text += "        </message>\n";
    }
    text += "      </satellitePass>\n    </platform>\n  </program>\n</data>\n";
    return text;
}

void Report(benchmark::State& state, std::size_t messages, std::size_t bytes) {
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * messages));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["bytes/message"] = static_cast<double>(bytes) / static_cast<double>(messages);
}

// Calls `use` with each line of the text, without its LF, until it returns false.
template <typename Use>
void ForEachLine(std::string_view text, Use use) {
    while (!text.empty()) {
        const auto end = text.find('\n');
        if (!use(text.substr(0, end))) return;
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
}

void BM_DsListing(benchmark::State& state) {
    const auto messages = Messages();
    const std::string text = DsListing(messages);
    ProtocolDs ds;
    std::size_t read = 0;
    for (auto _ : state) {
        read = 0;
        // Detection on the first lines, then the file again from its first line, as the run does.
        ds.Reset();
        ForEachLine(text, [&](std::string_view line) { return !ds.IdentifyLine(line); });
        ForEachLine(text, [&](std::string_view line) {
            if (ds.ParseLine(line)) {
                benchmark::DoNotOptimize(ds.TakeMessage().data());
                ++read;
            }
            return true;
        });
        if (ds.HasMessage()) {
            benchmark::DoNotOptimize(ds.TakeMessage().data());
            ++read;
        }
    }
    if (read != messages.size()) state.SkipWithError("the listing did not give every message");
    Report(state, messages.size(), text.size());
}
BENCHMARK(BM_DsListing);

void ReadXml(benchmark::State& state, bool formatBlocks) {
    const auto messages = Messages();
    const std::string text = WebServiceXml(messages, formatBlocks);
    ProtocolArgosXml xml;
    std::size_t read = 0;
    auto drain = [&] {
        while (xml.NextMessage()) {
            benchmark::DoNotOptimize(xml.TakeMessage().data());
            ++read;
        }
    };
    for (auto _ : state) {
        read = 0;
        xml.Reset();
        for (std::size_t at = 0; at < text.size(); at += kChunk) {
            xml.Feed(std::string_view(text).substr(at, kChunk));
            drain();
        }
        xml.Finish();
        drain();
    }
    if (read != messages.size() || !xml.TakeProblems().empty())
        state.SkipWithError("the XML did not give every message");
    Report(state, messages.size(), text.size());
}

void BM_ArgosXml(benchmark::State& state) {
    ReadXml(state, false);
}
BENCHMARK(BM_ArgosXml);

void BM_ArgosXmlWithFormatBlocks(benchmark::State& state) {
    ReadXml(state, true);
}
BENCHMARK(BM_ArgosXmlWithFormatBlocks);

}  // namespace
}  // namespace tessel
