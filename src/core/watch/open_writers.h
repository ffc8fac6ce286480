#pragma once
// Whether some process still has a file open for writing: a file found by a scan (at start, after
// lost events) may still be on its way in. Asked by taking a read lease, which the kernel refuses
// while anyone holds the file open for writing, and let go at once.

#include <string>

namespace tessel::watch {

enum class Writers {
    None,
    Some,
    Unknown,  // no lease to be had: another user's file without CAP_LEASE, a file system without leases
};

Writers OpenWriters(const std::string& path);

}  // namespace tessel::watch
