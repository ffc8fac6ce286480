#pragma once
// Renders transmissions as the Argos web service delivers them (getXml), indented as it does:
//
//   data > program (programNumber) > platform (platformId, platformHexId) > satellitePass
//     (satellite, bestMsgDate, duration, nbMessage, message120, bestLevel, frequency, location
//     with its diagnostic when the pass received two messages or more) > message (bestDate,
//     compression, one collect per copy received with the bytes as rawData, and optionally the
//     service's own decoding in a format block whose values are not the bytes)
//
// Consecutive transmissions of one PTT share a satellite pass while they fall within a pass's
// span and count; a PTT's run of passes is one platform. For tests, examples and benchmarks.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tessel::msgenc {

struct ArgosMessage {
    std::uint32_t pttId = 0;
    std::uint32_t txTime = 0;  // the message's bestDate, seconds since 1970
    std::vector<std::uint8_t> bytes;
    std::uint32_t compression = 1;  // identical copies received; a collect each
};

struct ArgosXmlLayout {
    std::uint32_t programNumber = 9621;
    std::size_t messagesPerPass = 5;  // at most
    std::uint32_t passSeconds = 900;  // a later message than this after the pass's first opens another
    bool formatBlocks = false;        // the service's decoding after each message's collects
    bool lowerCaseHex = false;        // rawData digits a-f instead of A-F
};

// Writes a document piece by piece, so that a large one never has to be held whole.
class ArgosXmlWriter {
public:
    explicit ArgosXmlWriter(ArgosXmlLayout layout = {});

    void Add(const ArgosMessage& message);
    // The closing tags: the document is complete. Nothing may be added afterwards.
    void Finish();
    // The text written since the last call (a pass is written once it is closed).
    std::string TakeText();

private:
    void WritePass();

    ArgosXmlLayout layout_;
    std::string text_;
    std::vector<ArgosMessage> pass_;  // the open pass, written when it closes
    bool platformOpen_ = false;
    std::uint32_t platformId_ = 0;
    unsigned passes_ = 0;
};

// The whole document of these transmissions.
std::string ArgosXmlDocument(std::span<const ArgosMessage> messages, const ArgosXmlLayout& layout = {});

}  // namespace tessel::msgenc
