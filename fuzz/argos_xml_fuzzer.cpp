// A document's bytes through the Argos web service XML reader, as the run feeds it: whole, and in
// pieces cut where the input decides. However the bytes arrive, the reader must give the same
// transmissions and skip the same messages for the same reasons at the same lines; every
// transmission holds 1 to 32 bytes; at most one fault stops the reading, and it comes last.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/formats/protocol_argos_xml.h"
#include "fuzz_world.h"

namespace {

using namespace tessel;
using tessel::fuzz::Require;

struct Transmission {
    std::uint32_t pttId = 0;
    std::uint32_t txTime = 0;
    std::vector<std::uint8_t> bytes;
    bool operator==(const Transmission&) const = default;
};

struct Reading {
    std::vector<Transmission> transmissions;
    std::vector<ArgosXmlProblem> skipped;
    std::vector<ArgosXmlProblem> faults;
};

Reading Read(ProtocolArgosXml& reader, std::string_view bytes, std::size_t piece) {
    Reading reading;
    auto drain = [&] {
        while (reader.NextMessage()) {
            Transmission t{reader.PttId(), reader.TxTime(), {}};
            const auto values = reader.TakeMessage();
            t.bytes.assign(values.begin(), values.end());
            Require(!reader.HasMessage(), "TakeMessage empties the reader");
            reading.transmissions.push_back(std::move(t));
        }
        for (auto& p : reader.TakeProblems()) {
            Require(reading.faults.empty(), "nothing is found after the fault that stopped the reading");
            (p.StopsReading() ? reading.faults : reading.skipped).push_back(std::move(p));
        }
    };
    reader.Reset();
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        reader.Feed(bytes.substr(at, piece));
        drain();
    }
    reader.Finish();
    drain();
    return reading;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // One reader for every reading: Reset must leave nothing of the reading before.
    ProtocolArgosXml reader;

    const Reading whole = Read(reader, bytes, size + 1);
    Require(whole.faults.size() <= 1, "at most one fault stops the reading");
    Require(whole.faults.empty() == !reader.Stopped(), "a reader stopped says why");
    // Line breaks: LF, CR LF or CR alone; at most one line per CR and per LF.
    std::uint64_t lines = 1;
    for (const char c : bytes) lines += c == '\n' || c == '\r' ? 1 : 0;
    for (const auto& t : whole.transmissions) {
        Require(!t.bytes.empty() && t.bytes.size() <= Protocol::kMessageCapacity, "a transmission holds 1 to 32 bytes");
    }
    for (const auto& p : whole.skipped) {
        Require(p.line >= 1 && p.line <= lines, "a skipped message's line is in the document");
    }

    // Any cut into read buffers gives the same transmissions and the same skipped messages.
    const std::size_t piece = 1 + (size * 2654435761u) % 700;
    for (const std::size_t cut : {piece, std::size_t{1}}) {
        if (cut == 1 && size > 4096) continue;  // a byte at a time for the small documents only
        const Reading pieces = Read(reader, bytes, cut);
        Require(pieces.transmissions == whole.transmissions, "transmissions do not depend on how the bytes arrive");
        Require(pieces.skipped == whole.skipped, "skipped messages do not depend on how the bytes arrive");
        Require(pieces.faults.size() == whole.faults.size(), "a fault does not depend on how the bytes arrive");
    }
    return 0;
}
