#pragma once
// One transmission from the current reader into rows of converted data.

#include "core/decode/converted_row.h"
#include "core/decode/decode_options.h"

namespace tessel {

class Protocol;
class PttRegistry;

// Takes the reader's pending message and, for a registered PTT that is to be processed,
// deciphers and decodes it: one row per fix of a GPS-fix message, one row for an error report
// or an undecodable message. Every call counts as examined.
void ProcessTransmission(Protocol& reader, PttRegistry& registry, const DecodeOptions& options, RowSink& sink,
                         TransmissionCounters& counters);

}  // namespace tessel
