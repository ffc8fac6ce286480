// One line through the report-line reader of the exports. Whatever the bytes, the reader gives a
// fix only with a fix number and coordinates in range, and the same answer whichever separator
// and line end the line was written with.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/export/report_line.h"
#include "fuzz_world.h"

namespace {

using namespace tessel::exports;
using tessel::fuzz::Require;

bool SameRow(const ParsedLine& a, const ParsedLine& b) {
    return a.kind == b.kind && a.row.transmissionTime == b.row.transmissionTime && a.row.ptt == b.row.ptt &&
           a.row.fixNumber == b.row.fixNumber && a.row.status == b.row.status && a.row.fixTime == b.row.fixTime &&
           a.row.position == b.row.position;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    const ParsedLine parsed = ParseReportLine(line);

    if (parsed.kind == LineKind::Fix) {
        Require(parsed.row.fixNumber > 0, "a fix has a fix number");
        if (parsed.row.position) {
            Require(parsed.row.position->longitude >= -1800000 && parsed.row.position->longitude <= 1800000,
                    "a longitude is within 180 degrees");
            Require(parsed.row.position->latitude >= -900000 && parsed.row.position->latitude <= 900000,
                    "a latitude is within 90 degrees");
        }
    } else if (parsed.kind == LineKind::Message) {
        Require(parsed.row.fixNumber == 0, "an error report or invalid message has no fix number");
    }

    if (!line.ends_with('\r')) {
        const std::string withCr = std::string(line) + '\r';
        Require(SameRow(ParseReportLine(withCr), parsed), "a trailing carriage return changes nothing");
    }
    // The same values written as TSV read the same.
    if (line.find('\t') == std::string_view::npos) {
        std::string tabbed(line);
        for (char& c : tabbed) c = c == ',' ? '\t' : c;
        Require(SameRow(ParseReportLine(tabbed), parsed), "CSV and TSV read alike");
    }
    return 0;
}
