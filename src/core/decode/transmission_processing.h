#pragma once
// One transmission from the current reader into rows of converted data.

#include <cstdint>
#include <span>

#include "core/decode/converted_row.h"
#include "core/decode/decode_options.h"

namespace tessel {

class Protocol;
class PttRegistry;

// Takes the reader's pending message and, for a registered PTT that is to be processed,
// deciphers and decodes it: one row per fix of a GPS-fix message, one row for an error report
// or an undecodable message. Every call counts as examined.
void ProcessTransmission(Protocol& reader, const PttRegistry& registry, const DecodeOptions& options, RowSink& sink,
                         TransmissionCounters& counters);

// The same for a message the reader has handed on already; it is counted as examined by whoever
// took it. Reads the registry only, so that it may run beside the thread that counts its fixes.
void ProcessMessage(std::span<const std::uint8_t> message, std::uint32_t pttId, std::uint32_t txTime,
                    const PttRegistry& registry, const DecodeOptions& options, RowSink& sink,
                    TransmissionCounters& counters);

}  // namespace tessel
