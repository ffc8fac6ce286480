#pragma once
// What the Argos web service XML reader found wrong in a document: a message it skipped (the
// reading goes on) or the fault that stopped it (what was read before stays). Each carries the
// line of the document where it was found, for the line the run shows.

#include <cstdint>
#include <string>
#include <string_view>

namespace tessel {

struct ArgosXmlProblem {
    enum class Reason {
        // A message skipped and counted.
        RawDataMissing,
        RawDataEmpty,
        RawDataOddLength,
        RawDataNotHexadecimal,
        BestDateMissing,
        BestDateUnreadable,
        PlatformIdMissing,
        PlatformIdUnreadable,
        // The reading stopped.
        NotWellFormed,  // `detail` holds the XML parser's words
        Truncated,
        EntityDeclaration,
        ExternalReference,
        NotArgosDocument,
        MarkupTooLong,
    };

    Reason reason = Reason::NotWellFormed;
    std::uint64_t line = 0;  // 1 is the first line
    std::string detail;

    bool StopsReading() const { return reason >= Reason::NotWellFormed; }
    bool operator==(const ArgosXmlProblem&) const = default;
};

// The reason in a few words: "rawData of odd length", "mismatched tag", "truncated document".
std::string ArgosXmlReasonText(const ArgosXmlProblem& problem);

// The line the run shows for it, naming the file and the line:
//   "argos.xml:57: Message skipped: rawData of odd length."
//   "argos.xml:120: Reading stopped: truncated document."
std::string ArgosXmlProblemLine(std::string_view file, const ArgosXmlProblem& problem);

}  // namespace tessel
