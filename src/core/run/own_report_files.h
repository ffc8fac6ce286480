#pragma once
// A run never takes its own report files as input: the files in its report folder (however the
// folder is reached) that are named like a report, "<PTT ID>[_yymmddhhmmss].csv" or ".tsv".

#include <sys/types.h>

#include <string>
#include <string_view>

namespace tessel {

bool IsReportFileName(std::string_view name);

class OwnReportFiles {
public:
    explicit OwnReportFiles(const std::string& reportFolder);
    bool Contains(const std::string& path) const;

private:
    bool known_ = false;
    dev_t device_ = 0;
    ino_t inode_ = 0;
};

}  // namespace tessel
