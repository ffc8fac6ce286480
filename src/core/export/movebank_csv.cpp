/*
 * Writes fixes as Movebank CSV rows, track by track, numbering events from 1 across the whole
 * file. The header and each row end in CR LF. The individual column appears only when
 * withIndividuals is set, and then holds the track's individual, or nothing for a track outside
 * the deployments. Stream errors are checked once at the end, after a flush.
 */
#include "core/export/movebank_csv.h"

#include <cerrno>
#include <cstring>

#include "core/decode/fix_text.h"
#include "core/export/csv_text.h"
#include "core/export/utc_time.h"

namespace tessel::exports {
namespace {

std::string_view StatusText(FixStatus status) {
    return status == FixStatus::Good ? "Good" : "Bad";
}

std::string TransmissionText(std::int64_t time) {
    // A fix without a known transmission time gets an empty field.
    return time == kNoTransmissionTime ? std::string() : MovebankTimeText(time);
}

}  // namespace

std::string MovebankHeader(bool withIndividuals) {
    std::string header = "event-id,timestamp,location-long,location-lat,sensor-type,tag-local-identifier";
    if (withIndividuals) header += ",individual-local-identifier";
    header += ",status,first-transmission,last-transmission,seen";
    return header;
}

std::optional<std::string> WriteMovebankCsv(std::FILE* out, std::span<const DistinctFix> fixes,
                                            std::span<const Track> tracks, bool withIndividuals,
                                            WriteProgress& progress) {
    // The same string is reused as each row's buffer, so it only grows to the longest row.
    std::string row = MovebankHeader(withIndividuals) + "\r\n";
    std::fputs(row.c_str(), out);
    std::uint64_t eventId = 0;
    for (const Track& track : tracks) {
        // Quoted once per track rather than once per fix; an empty string when the track has no
        // individual.
        const std::string individual = track.individual ? CsvField(*track.individual) : std::string();
        for (std::size_t i = track.begin; i < track.end; ++i) {
            const DistinctFix& fix = fixes[i];
            row.clear();
            row.append(std::to_string(++eventId)).append(",").append(MovebankTimeText(fix.time)).append(",");
            // The report's own four decimals, signed.
            row.append(LongitudeText(fix.position.longitude, false)).append(",");
            row.append(LatitudeText(fix.position.latitude, false)).append(",gps,");
            row.append(std::to_string(fix.ptt)).append(",");
            if (withIndividuals) row.append(individual).append(",");
            row.append(StatusText(fix.status)).append(",").append(TransmissionText(fix.firstTransmission));
            row.append(",").append(TransmissionText(fix.lastTransmission)).append(",");
            row.append(std::to_string(fix.seen)).append("\r\n");
            std::fwrite(row.data(), 1, row.size(), out);
            // Progress takes one step per row; a stop leaves the rows written so far in the
            // stream.
            if (!progress.Step()) return "stopped";
        }
    }
    // A failed fwrite sets the stream's error flag, which is read here after the flush.
    if (std::fflush(out) != 0 || std::ferror(out)) return std::strerror(errno);
    return std::nullopt;
}

}  // namespace tessel::exports
