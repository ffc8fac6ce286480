/*
 * Builds the list of report files from the given paths, and streams a file's lines to callbacks.
 * Listing stats every path: a regular file is taken as named, and a folder contributes its entries
 * that IsReportFileName accepts, sorted. Any path that cannot be stat'ed or is of another kind
 * ends the listing with a problem. ReadLines reads in 1 MiB blocks, joins lines split by a block
 * boundary and caps each line at kLongestLine bytes.
 */
#include "core/export/report_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>
#include <utility>

#include "core/posix/regular_file_reader.h"
#include "core/posix/unique_fd.h"
#include "core/run/own_report_files.h"

namespace tessel::exports {
namespace {

constexpr std::size_t kBlock = 1 << 20;

std::string Problem(const std::filesystem::path& path, std::string_view why) {
    return path.string() + ": " + std::string(why);
}

}  // namespace

ReportFileList ListReportFiles(const std::vector<std::filesystem::path>& paths) {
    ReportFileList list;
    // The same file named twice (directly and through its folder) would count its rows twice.
    std::set<std::pair<dev_t, ino_t>> seen;
    const auto take = [&](const std::filesystem::path& file, const struct stat& st) {
        // Keyed on device and inode, so a file named twice, or reached through a hard link, is
        // kept only at its first appearance.
        if (!seen.insert({st.st_dev, st.st_ino}).second) return;
        list.files.push_back(file);
        list.bytes += static_cast<std::uint64_t>(st.st_size);
    };
    for (const auto& path : paths) {
        struct stat st {};
        // stat follows symbolic links, so a link to a report or a folder is taken as its target.
        if (::stat(path.c_str(), &st) != 0) {
            list.problem = Problem(path, std::strerror(errno));
            return list;
        }
        if (S_ISREG(st.st_mode)) {
            take(path, st);
            continue;
        }
        if (!S_ISDIR(st.st_mode)) {
            list.problem = Problem(path, "not a regular file (" + FileKindText(st.st_mode) + ")");
            return list;
        }
        std::error_code ec;
        std::vector<std::filesystem::path> names;
        for (const auto& entry : std::filesystem::directory_iterator(path, ec)) {
            const std::string name = entry.path().filename().string();
            if (IsReportFileName(name)) names.push_back(entry.path());
        }
        if (ec) {
            list.problem = Problem(path, ec.message());
            return list;
        }
        // All names come from one folder, so sorting the paths sorts by file name.
        std::sort(names.begin(), names.end());
        for (const auto& file : names) {
            struct stat fileStat {};
            // An entry that matches the name but is gone, or is not a regular file, is skipped
            // without a problem.
            if (::stat(file.c_str(), &fileStat) == 0 && S_ISREG(fileStat.st_mode)) take(file, fileStat);
        }
    }
    return list;
}

std::optional<std::string> ReadLines(const std::filesystem::path& file,
                                     const std::function<void(std::string_view)>& onLine,
                                     const std::function<bool(std::uint64_t)>& onBlock) {
    // Without blocking, so that a FIFO put in the file's place is refused instead of waited on.
    const UniqueFd fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.Valid()) return Problem(file, std::strerror(errno));
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0) return Problem(file, std::strerror(errno));
    // Checked on the opened descriptor, so a file replaced after the listing is judged as it is
    // now.
    if (!S_ISREG(st.st_mode)) return Problem(file, "not a regular file (" + FileKindText(st.st_mode) + ")");

    std::string block(kBlock, '\0');
    std::string line;  // the start of a line that a block boundary cut
    std::uint64_t total = 0;
    bool cut = false;  // the current line is past kLongestLine: the rest of it is dropped
    const auto append = [&](std::string_view piece) {
        // The room left under kLongestLine; a piece longer than the room marks the line as cut.
        const std::size_t room = kLongestLine - std::min(kLongestLine, line.size());
        if (piece.size() > room) cut = true;
        line.append(piece.substr(0, room));
    };
    for (;;) {
        const ssize_t n = ::read(fd.Get(), block.data(), block.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Problem(file, std::strerror(errno));
        if (n == 0) break;
        total += static_cast<std::uint64_t>(n);
        const std::string_view data(block.data(), static_cast<std::size_t>(n));
        std::size_t start = 0;
        for (std::size_t end = data.find('\n'); end != std::string_view::npos; end = data.find('\n', start)) {
            const std::string_view piece = data.substr(start, end - start);
            // A line lying wholly within the block goes out as a view into the block, cut to
            // kLongestLine without copying.
            if (line.empty() && !cut) {
                onLine(piece.substr(0, kLongestLine));
            } else {
                append(piece);
                onLine(line);
                line.clear();
            }
            cut = false;
            start = end + 1;
        }
        // The tail after the last line feed is carried into the next block, and append keeps only
        // what fits. For example, a 3000-byte tail followed by 2000 bytes before the next feed
        // gives a 4096-byte line.
        append(data.substr(start));
        // A stop from onBlock is no error; the current block's lines have already been handed on.
        if (!onBlock(total)) return std::nullopt;
    }
    // The last line of a file that does not end in a line feed.
    if (!line.empty()) onLine(line);
    return std::nullopt;
}

}  // namespace tessel::exports
