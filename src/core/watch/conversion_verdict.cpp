/*
 * A missing record or a different inode means convert; the same inode with any other difference
 * means changed.
 */
#include "core/watch/conversion_verdict.h"

namespace tessel::watch {

Verdict Judge(const std::optional<FileStamp>& converted, const FileStamp& now) {
    if (!converted || converted->inode != now.inode) return Verdict::Convert;
    return *converted == now ? Verdict::Converted : Verdict::ChangedAfterConversion;
}

}  // namespace tessel::watch
