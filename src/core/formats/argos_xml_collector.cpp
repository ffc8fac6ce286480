/*
 * Walks the Argos XML as the parser pushes StartElement, EndElement and Text calls. node_ follows
 * the fixed path data, program, platform, satellitePass, message, collect, rawData, and skipDepth_
 * counts the levels inside any other element, whose content is then ignored until its matching
 * end. Only the first platformId, bestDate and rawData are captured. platformId_ is cleared at
 * each platform and kept across its passes, while the message fields are cleared at each message.
 * When a message closes, EndMessage either appends one transmission or records one problem. Reset
 * must run before the collector walks another document.
 */
#include "core/formats/argos_xml_collector.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "core/time/iso_utc_text.h"

namespace tessel {
namespace {

using Reason = ArgosXmlProblem::Reason;

// Text made only of blanks gives an empty view; otherwise a non-blank exists, so find_last_not_of
// cannot return npos.
std::string_view TrimXmlBlanks(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n";
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// A platform ID: decimal digits only, fitting in 32 bits.
std::optional<std::uint32_t> PlatformIdValue(std::string_view text) {
    // from_chars takes no sign for an unsigned type and reports a value above 4294967295 as out of
    // range; the end check refuses trailing characters such as "12a".
    text = TrimXmlBlanks(text);
    if (text.empty()) return std::nullopt;
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

// This runs only on a field's first occurrence, so a repeated element never clears the text kept
// from the first.
void ArgosXmlCollector::FieldText::Start(std::uint64_t at) {
    seen = true;
    unreadable = false;
    line = at;
    text.clear();
}

// The limit counts the whole text; 200 characters followed by a piece of 100 make the field
// unreadable and drop the piece. Once unreadable, the field stays so until Start.
void ArgosXmlCollector::FieldText::Append(std::string_view piece) {
    if (unreadable || text.size() + piece.size() > kLimit) {
        unreadable = true;
        return;
    }
    text += piece;
}

// The output vectors are left as they are, so problems and transmissions from earlier documents
// remain.
void ArgosXmlCollector::Reset() {
    node_ = Node::Document;
    skipDepth_ = 0;
    capturing_ = false;
    platformId_ = {};
    bestDate_ = {};
    rawDataSeen_ = false;
    rawData_ = {};
}

bool ArgosXmlCollector::StartElement(std::string_view name, std::uint64_t line) {
    // Inside a skipped element each start goes one level deeper, so that EndElement can unwind to
    // the element that began the skip.
    if (skipDepth_ != 0) {
        ++skipDepth_;
        return true;
    }
    // A field is read from its first element; a repeated one is walked through unread.
    auto enterField = [&](Node node, bool first) {
        node_ = node;
        capturing_ = first;
    };
    switch (node_) {
        case Node::Document:
            if (name != "data") {
                problems_.push_back({Reason::NotArgosDocument, line, {}});
                return false;
            }
            node_ = Node::Data;
            return true;
        case Node::Data:
            if (name == "program") {
                node_ = Node::Program;
                return true;
            }
            break;
        case Node::Program:
            if (name == "platform") {
                node_ = Node::Platform;
                // Clearing here means a platform without its own platformId cannot take the
                // previous platform's.
                platformId_ = {};
                return true;
            }
            break;
        case Node::Platform:
            if (name == "satellitePass") {
                node_ = Node::Pass;
                return true;
            }
            if (name == "platformId") {
                const bool first = !platformId_.seen;
                if (first) platformId_.Start(line);
                enterField(Node::PlatformId, first);
                return true;
            }
            break;
        case Node::Pass:
            if (name == "message") {
                node_ = Node::Message;
                // The message's own line is what a problem reports when a field is missing
                // altogether.
                messageLine_ = line;
                bestDate_ = {};
                rawDataSeen_ = false;
                rawData_ = {};
                return true;
            }
            break;
        case Node::Message:
            if (name == "collect") {
                node_ = Node::Collect;
                return true;
            }
            if (name == "bestDate") {
                const bool first = !bestDate_.seen;
                if (first) bestDate_.Start(line);
                enterField(Node::BestDate, first);
                return true;
            }
            break;
        case Node::Collect:
            if (name == "rawData") {
                const bool first = !rawDataSeen_;
                if (first) {
                    rawDataSeen_ = true;
                    rawDataLine_ = line;
                }
                enterField(Node::RawData, first);
                return true;
            }
            break;
        // A field that holds an element is no plain text: it cannot be read.
        case Node::PlatformId:
            // An element inside a field spoils only the first copy; the child is then skipped
            // whole by the skipDepth_ set below.
            if (capturing_) platformId_.Spoil();
            break;
        case Node::BestDate:
            if (capturing_) bestDate_.Spoil();
            break;
        case Node::RawData:
            if (capturing_) rawData_.Spoil();
            break;
    }
    // Reached for any unexpected name: that element and everything inside it are ignored.
    skipDepth_ = 1;
    return true;
}

void ArgosXmlCollector::EndElement() {
    if (skipDepth_ != 0) {
        --skipDepth_;
        return;
    }
    switch (node_) {
        case Node::Document:
            return;
        case Node::Data:
            node_ = Node::Document;
            return;
        case Node::Program:
            node_ = Node::Data;
            return;
        case Node::Platform:
            node_ = Node::Program;
            return;
        case Node::PlatformId:
            node_ = Node::Platform;
            capturing_ = false;
            return;
        case Node::Pass:
            node_ = Node::Platform;
            return;
        case Node::Message:
            // The message is judged before the walk leaves it, while its fields are still held.
            EndMessage();
            node_ = Node::Pass;
            return;
        case Node::BestDate:
            node_ = Node::Message;
            capturing_ = false;
            return;
        case Node::Collect:
            node_ = Node::Message;
            return;
        case Node::RawData:
            node_ = Node::Collect;
            capturing_ = false;
            return;
    }
}

void ArgosXmlCollector::Text(std::string_view piece) {
    // Text arrives only for a first field that is not inside a skipped element; text anywhere
    // else, such as between elements, is ignored.
    if (skipDepth_ != 0 || !capturing_) return;
    switch (node_) {
        case Node::RawData:
            rawData_.Append(piece);
            return;
        case Node::BestDate:
            bestDate_.Append(piece);
            return;
        case Node::PlatformId:
            platformId_.Append(piece);
            return;
        default:
            return;
    }
}

void ArgosXmlCollector::Skipped(Reason reason, std::uint64_t line) {
    problems_.push_back({reason, line, {}});
}

// Checks run in the order rawData, bestDate, platformId, and only the first failure is recorded. A
// missing field reports the message's line, while an unreadable field reports the line where that
// field began.
void ArgosXmlCollector::EndMessage() {
    if (!rawDataSeen_) return Skipped(Reason::RawDataMissing, messageLine_);
    switch (rawData_.Check()) {
        case RawDataText::Verdict::Bytes:
            break;
        case RawDataText::Verdict::Empty:
            return Skipped(Reason::RawDataEmpty, rawDataLine_);
        case RawDataText::Verdict::OddLength:
            return Skipped(Reason::RawDataOddLength, rawDataLine_);
        case RawDataText::Verdict::NotHexadecimal:
            return Skipped(Reason::RawDataNotHexadecimal, rawDataLine_);
    }
    if (!bestDate_.seen) return Skipped(Reason::BestDateMissing, messageLine_);
    // A spoiled or overlong bestDate is not parsed at all and counts as unreadable.
    const auto txTime = bestDate_.unreadable ? std::nullopt : IsoUtcTextToSeconds(bestDate_.text);
    if (!txTime) return Skipped(Reason::BestDateUnreadable, bestDate_.line);
    if (!platformId_.seen) return Skipped(Reason::PlatformIdMissing, messageLine_);
    const auto pttId = platformId_.unreadable ? std::nullopt : PlatformIdValue(platformId_.text);
    if (!pttId) return Skipped(Reason::PlatformIdUnreadable, platformId_.line);

    // The transmission is appended only after every check has passed, so no partly filled entry is
    // ever left behind.
    ArgosXmlTransmission& t = transmissions_.emplace_back();
    t.pttId = *pttId;
    t.txTime = *txTime;
    const auto bytes = rawData_.Bytes();
    std::copy(bytes.begin(), bytes.end(), t.bytes.begin());
    t.length = static_cast<std::uint8_t>(bytes.size());
}

}  // namespace tessel
