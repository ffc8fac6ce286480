// An input file's bytes as a file run reads them: lines split by the file reader's rules, the
// format detected from the lines, every line through the chosen reader, each transmission
// through transmission processing. The same bytes are read twice, as two files of one folder,
// so that reader state carried from one file to the next is exercised too.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/decode/transmission_processing.h"
#include "core/formats/reader_set.h"
#include "core/run/decode_options_reader.h"
#include "core/run/line_splitter.h"
#include "fuzz_world.h"

namespace {

using namespace tessel;
using tessel::fuzz::Require;

constexpr std::uint32_t kNow = 1701783901;  // 2023-12-05 13:45:01, the LUT reader's "today"

// The lines of a file whose bytes arrive in pieces of `piece` bytes.
std::vector<std::string> ReadLines(std::string_view bytes, std::size_t piece) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        const std::string_view part = bytes.substr(at, piece);
        std::size_t pos = 0;
        while (ContinueLine(part, pos, line)) {
            lines.push_back(line);
            line.clear();
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

void CheckLines(const std::vector<std::string>& lines) {
    for (const auto& line : lines) {
        Require(!line.empty() && line.size() <= kMaxLineLength, "a line is 1 to 512 characters");
        Require(line.find_first_of("\r\n") == std::string::npos, "a line holds no CR or LF");
    }
}

// One file, as the run controller feeds its reader.
void ConvertFile(const std::vector<std::string>& lines, ReaderSet& readers, fuzz::FuzzRegistry& world,
                 fuzz::RowChecker& rows, TransmissionCounters& counters) {
    readers.ResetForNewFile();
    const DecodeOptions options = ReadDecodeOptions(world.Settings(0));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // A delivered line's text ends at a NUL.
        const std::string_view line = std::string_view(lines[i]).substr(0, lines[i].find('\0'));
        if (!readers.FormatDetected()) {
            // Once recognised, the file is read again from its first line.
            if (readers.Identify(line)) i = static_cast<std::size_t>(-1);
            continue;
        }
        if (readers.Current()->ParseLine(line)) {
            ProcessTransmission(*readers.Current(), world.Registry(), options, rows, counters);
        }
    }
    if (readers.Current() != nullptr && readers.Current()->HasMessage()) {
        ProcessTransmission(*readers.Current(), world.Registry(), options, rows, counters);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::FuzzRegistry world(false);
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const std::vector<std::string> lines = ReadLines(bytes, bytes.size() + 1);
    CheckLines(lines);
    // Any cut into read buffers gives the same lines.
    const std::size_t piece = 1 + (size * 2654435761u) % 700;
    Require(ReadLines(bytes, piece) == lines, "lines do not depend on how the bytes arrive");

    ReaderSet readers(world.Registry(), [] { return kNow; });
    fuzz::RowChecker rows;
    TransmissionCounters counters;
    ConvertFile(lines, readers, world, rows, counters);
    ConvertFile(lines, readers, world, rows, counters);
    Require(counters.processed <= counters.examined, "no more transmissions processed than examined");
    Require(counters.fixesConverted <= 6u * counters.processed, "at most six fixes a message");
    return 0;
}
