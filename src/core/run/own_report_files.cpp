/*
 * Recognises a run's own report files by their name and by the device and inode of the folder
 * holding them, so the folder matches even when it is reached through another path or a link. The
 * constructor records the report folder's identity once, and Contains compares each candidate's
 * parent folder against it.
 */
#include "core/run/own_report_files.h"

#include <sys/stat.h>

#include "core/text/ascii_text.h"

namespace tessel {

bool IsReportFileName(std::string_view name) {
    // Anything shorter than five characters leaves no stem in front of the four-character
    // extension.
    if (name.size() < 5) return false;
    const std::string_view ext = name.substr(name.size() - 4);
    if (ext != ".csv" && ext != ".tsv") return false;
    std::string_view stem = name.substr(0, name.size() - 4);
    if (const auto underscore = stem.find('_'); underscore != std::string_view::npos) {
        const std::string_view stamp = stem.substr(underscore + 1);
        // For example, "1234_240101120000.csv" passes this check, but "1234_2401.csv" fails it.
        if (stamp.size() != 12 || !AllDigits(stamp)) return false;
        stem = stem.substr(0, underscore);
    }
    if (stem.starts_with('-')) stem.remove_prefix(1);
    return AllDigits(stem);
}

OwnReportFiles::OwnReportFiles(const std::string& reportFolder) {
    struct stat st {};
    // If the folder is empty or cannot be stat'ed, known_ stays false and Contains matches
    // nothing.
    if (reportFolder.empty() || ::stat(reportFolder.c_str(), &st) != 0) return;
    known_ = true;
    device_ = st.st_dev;
    inode_ = st.st_ino;
}

bool OwnReportFiles::Contains(const std::string& path) const {
    if (!known_) return false;
    const auto slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (!IsReportFileName(name)) return false;
    // A bare name is looked up in the current folder, and a name like "/x.csv" is looked up in the
    // root.
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    struct stat st {};
    return ::stat(folder.c_str(), &st) == 0 && st.st_dev == device_ && st.st_ino == inode_;
}

}  // namespace tessel
