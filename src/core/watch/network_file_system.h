#pragma once
// Folders on file systems whose changes inotify does not see (made on another machine: NFS,
// SMB/CIFS, sshfs and other FUSE mounts, cluster file systems, a virtual machine's shared
// folders) are polled instead. They are told by the statfs magic number.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessel::watch {

// "nfs", "cifs", "fuse", ... for the magic number of such a file system; empty for a local one.
std::optional<std::string_view> NetworkFileSystemName(std::uint64_t magic);

struct FileSystemLook {
    int error = 0;                            // why statfs failed
    std::optional<std::string_view> network;  // the network file system's name
};

FileSystemLook LookAtFileSystem(const std::string& folder);

}  // namespace tessel::watch
