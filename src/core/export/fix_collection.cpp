/*
 * Streams every report file line by line, counting each line against one counter or skip bucket or
 * adding it to a DistinctFixes table shared by all files. Afterwards the fixes are sorted and
 * those seen fewer than minSeen times are dropped. An unreadable file or a stop request ends the
 * run early, and the counts so far come back with the status.
 */
#include "core/export/fix_collection.h"

#include <algorithm>

#include "core/export/distinct_fixes.h"

namespace tessel::exports {

// The PTT list is searched linearly and both time bounds are included; a row without a fix time
// passes here and is counted as a skip later.
bool Selects(const FixSelection& selection, const ReportRow& row) {
    if (!selection.allStatuses && row.status != FixStatus::Good) return false;
    if (!selection.ptts.empty() &&
        std::find(selection.ptts.begin(), selection.ptts.end(), row.ptt) == selection.ptts.end()) {
        return false;
    }
    if (row.fixTime && selection.from && *row.fixTime < *selection.from) return false;
    if (row.fixTime && selection.to && *row.fixTime > *selection.to) return false;
    return true;
}

CollectedFixes CollectFixes(const ReportFileList& reports, const FixSelection& selection,
                            const ProgressCallback& progress) {
    CollectedFixes result;
    DistinctFixes distinct;
    std::uint64_t bytesBefore = 0;
    for (const auto& file : reports.files) {
        FileSkips skips;
        skips.file = file;
        const auto onLine = [&](std::string_view line) {
            ++result.counts.lines;
            const ParsedLine parsed = ParseReportLine(line);
            const ReportRow& row = parsed.row;
            // Selection comes before the fix time and position tests, so an unwanted row lacking
            // them counts as unselected and not as a skip of its file.
            if (parsed.kind == LineKind::NotReportLine) {
                ++skips.notReportLines;
            } else if (parsed.kind == LineKind::Message) {
                ++result.counts.messages;
            } else if (!Selects(selection, row)) {
                ++result.counts.rowsUnselected;
            } else if (!row.fixTime) {
                ++skips.withoutFixTime;
            } else if (!row.position) {
                ++skips.withoutPosition;
            } else {
                distinct.Add(row.ptt, *row.fixTime, *row.position, row.status, row.transmissionTime);
            }
        };
        bool stopped = false;
        const auto onBlock = [&](std::uint64_t bytes) {
            // Progress is measured over all files: the sizes of the earlier files plus the bytes
            // read from this one. The stop is remembered for the check after ReadLines returns.
            stopped = progress && !progress({ExportProgress::Phase::Reading, bytesBefore + bytes, reports.bytes});
            return !stopped;
        };
        // A read problem takes precedence over a stop.
        if (auto problem = ReadLines(file, onLine, onBlock)) {
            result.status = ExportResult::Status::InputFailed;
            result.problem = std::move(*problem);
            return result;
        }
        if (stopped) {
            result.status = ExportResult::Status::Stopped;
            result.problem = "stopped";
            return result;
        }
        ++result.counts.files;
        std::error_code ec;
        // Adds this file's size to the offset used for the next file's progress; the error_code
        // form keeps a failed size query from throwing.
        bytesBefore += std::filesystem::file_size(file, ec);
        // Only files with at least one skipped row get an entry.
        if (skips.notReportLines + skips.withoutFixTime + skips.withoutPosition > 0) {
            result.skips.push_back(std::move(skips));
        }
    }

    result.fixes = distinct.TakeSorted();
    result.counts.distinctFixes = result.fixes.size();
    // Every kept fix has a seen count of at least 1, so minSeen 0 or 1 drops nothing; with minSeen
    // 3, a fix carried by two rows is dropped and counted.
    const auto rare = [&](const DistinctFix& fix) { return fix.seen < selection.minSeen; };
    result.counts.belowMinSeen =
        static_cast<std::uint64_t>(std::count_if(result.fixes.begin(), result.fixes.end(), rare));
    // Counting must come first, because remove_if leaves the elements after the new end in an
    // unspecified state.
    result.fixes.erase(std::remove_if(result.fixes.begin(), result.fixes.end(), rare), result.fixes.end());
    return result;
}

}  // namespace tessel::exports
