#pragma once
// The Argos web service document (getXml), walked element by element:
//
//   data (attribute version)
//     program: programNumber, platform...
//       platform: platformId (decimal), platformHexId, satellitePass...
//         satellitePass: satellite, bestMsgDate, duration, nbMessage, message120, bestLevel,
//                        frequency, location (optional), message...
//           message: bestDate (2009-11-26T07:19:25.000Z), compression, collect..., format (optional)
//             collect: type, alarm, concatenated, date, level, doppler, rawData (hexadecimal)
//
// Each `message` is one transmission of PTT platformId at its bestDate, to the second, with the
// bytes of its first rawData. `compression` counts the identical copies received; a DS listing
// prints such a message once, with that count, and the DS reader hands it on once: so it is one
// transmission here too. Every other element, `format` (the service's own decoding of the bytes)
// among them, is skipped whatever it holds.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/formats/argos_xml_problem.h"
#include "core/formats/protocol.h"
#include "core/formats/raw_data_text.h"

namespace tessel {

struct ArgosXmlTransmission {
    std::uint32_t pttId = 0;
    std::uint32_t txTime = 0;
    std::array<std::uint8_t, Protocol::kMessageCapacity> bytes{};
    std::uint8_t length = 0;  // values after the 32nd are dropped
};

class ArgosXmlCollector {
public:
    // Complete transmissions and the problems found go to these, in document order.
    ArgosXmlCollector(std::vector<ArgosXmlTransmission>& transmissions, std::vector<ArgosXmlProblem>& problems)
        : transmissions_(transmissions), problems_(problems) {}
    ArgosXmlCollector(const ArgosXmlCollector&) = delete;
    ArgosXmlCollector& operator=(const ArgosXmlCollector&) = delete;

    // Back to the start of a document.
    void Reset();

    // False when the document is refused (its root is not `data`): the problem is recorded and
    // the caller stops parsing.
    bool StartElement(std::string_view name, std::uint64_t line);
    void EndElement();
    // Character data of the current element, in any number of pieces.
    void Text(std::string_view piece);

private:
    // The elements the walk reads; any other is skipped with everything inside it.
    enum class Node : std::uint8_t {
        Document,
        Data,
        Program,
        Platform,
        PlatformId,
        Pass,
        Message,
        BestDate,
        Collect,
        RawData,
    };

    // The text of a short field (platformId, bestDate); longer texts cannot be read anyway.
    struct FieldText {
        static constexpr std::size_t kLimit = 256;
        bool seen = false;
        bool unreadable = false;  // too long, or holding an element
        std::uint64_t line = 0;
        std::string text;

        void Start(std::uint64_t at);
        void Append(std::string_view piece);
        void Spoil() { unreadable = true; }
    };

    void EndMessage();
    void Skipped(ArgosXmlProblem::Reason reason, std::uint64_t line);

    std::vector<ArgosXmlTransmission>& transmissions_;
    std::vector<ArgosXmlProblem>& problems_;

    Node node_ = Node::Document;
    unsigned skipDepth_ = 0;  // depth inside an element that is skipped
    bool capturing_ = false;  // the current field is the first of its kind

    FieldText platformId_;
    std::uint64_t messageLine_ = 0;
    FieldText bestDate_;
    bool rawDataSeen_ = false;
    std::uint64_t rawDataLine_ = 0;
    RawDataText rawData_;
};

}  // namespace tessel
