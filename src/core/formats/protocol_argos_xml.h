#pragma once
// Argos web service XML (the service's getXml output): every received message with its bytes in
// hexadecimal, inside its satellite pass, with UTC times (argos_xml_collector.h draws the layout).
//
// An XML file may be one very long line, so this reader is fed raw bytes, not lines: Feed with
// each chunk read, Finish at the end of the input, and after each of them NextMessage until it is
// false, handing every transmission it makes current to transmission processing as the other
// readers' are (HasMessage, TakeMessage, TxTime, PttId). Draining after each chunk keeps memory
// flat in the file's size. TakeProblems gives the messages skipped and the fault that stopped the
// reading, with their lines; the transmissions read before a fault stay.
//
// The parser is expat. A document that declares an entity or refers to anything outside itself is
// refused: nothing is expanded, nothing is loaded.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/formats/argos_xml_collector.h"
#include "core/formats/argos_xml_problem.h"
#include "core/formats/protocol.h"

struct XML_ParserStruct;

namespace tessel {

class ProtocolArgosXml : public Protocol {
public:
    static constexpr std::string_view kSummaryLine = "Argos web service XML format detected.";
    // A token (tag, comment ...) the parser must hold whole is refused beyond this size.
    static constexpr std::uint64_t kMaxMarkupBytes = 1 << 20;

    ProtocolArgosXml();
    ~ProtocolArgosXml() override;
    ProtocolArgosXml(const ProtocolArgosXml&) = delete;
    ProtocolArgosXml& operator=(const ProtocolArgosXml&) = delete;

    // A new document: a fresh parser, nothing held, queued or found.
    void Reset() override;
    std::string FormatName() const override;
    // The current transmission's bytes, valid until the next NextMessage or Reset.
    std::span<const std::uint8_t> TakeMessage() override;

    // The next bytes of the document, cut anywhere. Ignored once the reading has stopped.
    void Feed(std::string_view bytes);
    // The end of the input: a document that is not complete is a fault here.
    void Finish();
    // Makes the next complete transmission current; false when none is queued.
    bool NextMessage();
    // The problems found since the last call, in document order.
    std::vector<ArgosXmlProblem> TakeProblems();
    // A fault (not well-formed, truncated, refused) ended the reading.
    bool Stopped() const { return stopped_; }

private:
    struct ParserDeleter {
        void operator()(XML_ParserStruct* parser) const;
    };
    // The expat callbacks, which reach this reader's state.
    struct Callbacks;

    void CreateParser();
    void Parse(std::string_view bytes, bool final);
    void Stop(ArgosXmlProblem::Reason reason, std::uint64_t line, std::string detail = {});

    std::unique_ptr<XML_ParserStruct, ParserDeleter> parser_;
    std::vector<ArgosXmlTransmission> queue_;
    std::size_t next_ = 0;  // the first transmission of queue_ not yet made current
    std::vector<ArgosXmlProblem> problems_;
    ArgosXmlCollector collector_{queue_, problems_};
    std::uint64_t fedBytes_ = 0;
    bool stopped_ = false;
    bool finished_ = false;
};

}  // namespace tessel
