// Reading speed of the same messages as an Argos DS listing (ProtocolDs, line by line, the lines
// cut here as the run cuts them) and as Argos web service XML (ProtocolArgosXml, fed 64 KiB
// chunks): messages per second, and the bytes each format takes for them.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/formats/protocol_argos_xml.h"
#include "core/formats/protocol_ds.h"
#include "msgenc/argos_xml_writer.h"
#include "msgenc/format_writer.h"

namespace tessel {
namespace {

// 20 platforms of 200 messages give 4000 messages, the count that Report divides the text size by.
constexpr std::uint32_t kPlatforms = 20;
constexpr std::uint32_t kMessagesPerPlatform = 200;
constexpr std::uint32_t kMessagesPerPass = 5;
constexpr std::size_t kMessageBytes = 31;
constexpr std::uint32_t kStart = 1246863538;  // 2009-07-06 06:58:58
constexpr std::size_t kChunk = 64 * 1024;

// Gives the same messages on every run: PTT IDs 40000, 41111, … up to 61109, grouped by platform;
// transmit times kStart, kStart + 100, … kStart + 19900 within each platform; 31 bytes each from a
// linear congruential generator seeded with 12345.
std::vector<msgenc::ArgosMessage> Messages() {
    std::vector<msgenc::ArgosMessage> messages;
    std::uint32_t random = 12345;
    for (std::uint32_t p = 0; p < kPlatforms; ++p) {
        for (std::uint32_t m = 0; m < kMessagesPerPlatform; ++m) {
            msgenc::ArgosMessage message{40000 + p * 1111, kStart + m * 100, std::vector<std::uint8_t>(kMessageBytes)};
            for (auto& b : message.bytes) {
                // Takes bits 16 to 23 as the byte, because the low bits of such a generator repeat
                // with short periods.
                random = random * 1103515245u + 12345u;
                b = static_cast<std::uint8_t>(random >> 16);
            }
            messages.push_back(std::move(message));
        }
    }
    return messages;
}

// Writes a header line only when the PTT changes, so with Messages' ordering there are 20 headers,
// each followed by its platform's transmission lines, every line ending in LF.
std::string DsListing(const std::vector<msgenc::ArgosMessage>& messages) {
    std::string text;
    std::uint32_t ptt = 0;
    for (const auto& m : messages) {
        // ptt starts at 0, and no message here has ID 0, so the first message always gets a
        // header.
        if (m.pttId != ptt) {
            ptt = m.pttId;
            text += msgenc::DsHeaderLine(ptt) + "\n";
        }
        for (const auto& line : msgenc::DsTransmissionLines(m.txTime, m.bytes, true)) text += line + "\n";
    }
    return text;
}

// Multiplying by iterations lets the library report messages and bytes per second; bytes/message
// compares how much text each format needs for the same 4000 messages.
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
        // When the last line has no LF, end is npos, so substr keeps the rest and removing the
        // whole size empties the text, ending the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
}

void BM_DsListing(benchmark::State& state) {
    const auto messages = Messages();
    const std::string text = DsListing(messages);
    ProtocolDs ds;
    std::size_t read = 0;
    for (auto _ : state) {
        // Reset each pass so that the check after the loop counts one pass, the last one.
        read = 0;
        // Detection on the first lines, then the file again from its first line, as the run does.
        ds.Reset();
        // The lambda returns false once IdentifyLine accepts a line, which stops detection at that
        // line.
        ForEachLine(text, [&](std::string_view line) { return !ds.IdentifyLine(line); });
        ForEachLine(text, [&](std::string_view line) {
            if (ds.ParseLine(line)) {
                benchmark::DoNotOptimize(ds.TakeMessage().data());
                ++read;
            }
            return true;
        });
        // The last message has no following line to complete it, so it is taken after the parse.
        if (ds.HasMessage()) {
            benchmark::DoNotOptimize(ds.TakeMessage().data());
            ++read;
        }
    }
    if (read != messages.size()) state.SkipWithError("the listing did not give every message");
    Report(state, messages.size(), text.size());
}
BENCHMARK(BM_DsListing);

// Both XML benchmarks share this: the document, with 5 messages per pass, is built outside the
// timed loop, then fed in 64 KiB slices with the messages drained after each slice.
void ReadXml(benchmark::State& state, bool formatBlocks) {
    const auto messages = Messages();
    msgenc::ArgosXmlLayout layout;
    layout.messagesPerPass = kMessagesPerPass;
    layout.formatBlocks = formatBlocks;
    const std::string text = msgenc::ArgosXmlDocument(messages, layout);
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
        // The last slice may be shorter; substr stops at the end of the text.
        for (std::size_t at = 0; at < text.size(); at += kChunk) {
            xml.Feed(std::string_view(text).substr(at, kChunk));
            drain();
        }
        // Finish, then a last drain, gives the messages the reader holds until the input ends.
        xml.Finish();
        drain();
    }
    // Any problem the reader reported also marks the benchmark as failed, even when the count
    // matches.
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
