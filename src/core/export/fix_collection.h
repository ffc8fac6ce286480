#pragma once
// Reads report files into the distinct fixes an export writes: every line parsed, the rows the
// selection wants collected once per fix, the rest counted.

#include <vector>

#include "core/export/distinct_fix.h"
#include "core/export/export_request.h"
#include "core/export/report_files.h"

namespace tessel::exports {

struct CollectedFixes {
    ExportResult::Status status = ExportResult::Status::Done;
    std::string problem;
    std::vector<DistinctFix> fixes;  // by PTT and fix time; minSeen applied
    ExportCounts counts;
    std::vector<FileSkips> skips;
};

// Whether a row's PTT, status and fix time are wanted (the fix time checked only when known).
bool Selects(const FixSelection& selection, const ReportRow& row);

CollectedFixes CollectFixes(const ReportFileList& reports, const FixSelection& selection,
                            const ProgressCallback& progress);

}  // namespace tessel::exports
