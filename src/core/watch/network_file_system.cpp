/*
 * Tells a network file system by the magic number statfs reports for a folder, looked up in a
 * fixed table; when statfs fails, only the error is set.
 */
#include "core/watch/network_file_system.h"

#include <sys/vfs.h>

#include <cerrno>
#include <utility>

namespace tessel::watch {
namespace {

// From <linux/magic.h> and the file systems' own sources.
constexpr std::pair<std::uint64_t, std::string_view> kNetworkFileSystems[] = {
    {0x6969, "nfs"},       {0x517B, "smb"},        {0xFF534D42, "cifs"},  {0xFE534D42, "smb2"},   {0x65735546, "fuse"},
    {0x00C36400, "ceph"},  {0x01021997, "9p"},     {0x5346414F, "afs"},   {0x6B414653, "afs"},    {0x73757245, "coda"},
    {0x564C, "ncp"},       {0x01161970, "gfs2"},   {0x7461636F, "ocfs2"}, {0x0BD00BD0, "lustre"}, {0x47504653, "gpfs"},
    {0x20030528, "pvfs2"}, {0x786F4256, "vboxsf"},
};

}  // namespace

// A linear search in which the first match wins; two different numbers both give "afs".
std::optional<std::string_view> NetworkFileSystemName(std::uint64_t magic) {
    for (const auto& [number, name] : kNetworkFileSystems) {
        if (number == magic) return name;
    }
    return std::nullopt;
}

FileSystemLook LookAtFileSystem(const std::string& folder) {
    FileSystemLook look;
    struct statfs fs {};
    if (::statfs(folder.c_str(), &fs) != 0) {
        look.error = errno;
        return look;
    }
    // f_type is signed on some architectures; the magic numbers are 32 bits.
    look.network = NetworkFileSystemName(static_cast<std::uint64_t>(fs.f_type) & 0xFFFFFFFFu);
    return look;
}

}  // namespace tessel::watch
