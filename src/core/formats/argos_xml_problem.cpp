/*
 * Turns a recorded problem into words, and then into the line the run shows: file, line number,
 * whether reading stopped or only a message was skipped, and the reason. Which of the two prefixes
 * appears depends on StopsReading, which compares the reason's place in the enumeration.
 */
#include "core/formats/argos_xml_problem.h"

namespace tessel {

std::string ArgosXmlReasonText(const ArgosXmlProblem& problem) {
    using Reason = ArgosXmlProblem::Reason;
    switch (problem.reason) {
        case Reason::RawDataMissing:
            return "rawData missing";
        case Reason::RawDataEmpty:
            return "rawData empty";
        case Reason::RawDataOddLength:
            return "rawData of odd length";
        case Reason::RawDataNotHexadecimal:
            return "rawData not hexadecimal";
        case Reason::BestDateMissing:
            return "bestDate missing";
        case Reason::BestDateUnreadable:
            return "bestDate unreadable";
        case Reason::PlatformIdMissing:
            return "platformId missing";
        case Reason::PlatformIdUnreadable:
            return "platformId unreadable";
        case Reason::NotWellFormed:
            // The parser's own message, when one was kept, replaces the generic words.
            return problem.detail.empty() ? std::string("not well-formed") : problem.detail;
        case Reason::Truncated:
            return "truncated document";
        case Reason::EntityDeclaration:
            return "entity declaration refused";
        case Reason::ExternalReference:
            return "external reference refused";
        case Reason::NotArgosDocument:
            return "not an Argos web service document";
        case Reason::MarkupTooLong:
            return "markup longer than 1 MiB";
    }
    // Reached only by a value outside the listed reasons, which then reads as empty text.
    return {};
}

std::string ArgosXmlProblemLine(std::string_view file, const ArgosXmlProblem& problem) {
    std::string line(file);
    line += ':';
    line += std::to_string(problem.line);
    line += problem.StopsReading() ? ": Reading stopped: " : ": Message skipped: ";
    line += ArgosXmlReasonText(problem);
    line += '.';
    return line;
}

}  // namespace tessel
