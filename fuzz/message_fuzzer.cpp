// A PTT message's bytes through transmission processing: the records, decryption, fix decoding,
// fix times and texts, for every declared PTT (each encryption type, fixed intervals and
// programmed schedules) and each set of decoding options.
//
//   byte 0      which PTT (modulo the registry's count)
//   byte 1      which settings: defaults, signed coordinates with a negative search window, the
//               widest search window
//   bytes 2-5   transmission time, big-endian seconds since 1970
//   bytes 6-    the message as a reader hands it on (at most 32 bytes are kept)

#include <cstddef>
#include <cstdint>
#include <span>

#include "core/decode/transmission_processing.h"
#include "core/run/decode_options_reader.h"
#include "fuzz_world.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tessel;
    static fuzz::FuzzRegistry world(true);
    if (size < 6) return 0;
    const std::uint32_t pttId = world.PttId(data[0]);
    const DecodeOptions options = ReadDecodeOptions(world.Settings(data[1]));
    const std::uint32_t txTime =
        (std::uint32_t{data[2]} << 24) | (std::uint32_t{data[3]} << 16) | (std::uint32_t{data[4]} << 8) | data[5];

    fuzz::HeldMessage reader;
    reader.Hold(pttId, txTime, std::span(data + 6, size - 6));
    fuzz::RowChecker rows;
    TransmissionCounters counters;
    ProcessTransmission(reader, world.Registry(), options, rows, counters);
    fuzz::Require(counters.examined == 1 && counters.processed <= 1, "one transmission examined");
    fuzz::Require(rows.Rows() <= 6 && counters.fixesConverted <= rows.Rows(), "at most six rows a message");
    fuzz::Require(!reader.HasMessage(), "processing takes the message");
    return 0;
}
