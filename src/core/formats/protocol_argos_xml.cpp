/*
 * Streams an XML document through expat: Feed passes the input in pieces XML_Parse can take and
 * Finish makes the final call, while the callbacks give elements and text to the collector, which
 * queues complete transmissions and records problems. NextMessage copies one queued transmission
 * at a time into the base reader's bytes, time and ID. A fault goes through Stop, which records
 * one problem, sets stopped_ and halts expat; Feed and Parse then do nothing until Reset makes a
 * fresh parser.
 */
#include "core/formats/protocol_argos_xml.h"

#include <expat.h>

#include <algorithm>
#include <climits>
#include <utility>

namespace tessel {
namespace {

using Reason = ArgosXmlProblem::Reason;

// Errors that mean the input ended before the document did.
bool EndsEarly(XML_Error code) {
    return code == XML_ERROR_NO_ELEMENTS || code == XML_ERROR_UNCLOSED_TOKEN || code == XML_ERROR_PARTIAL_CHAR ||
           code == XML_ERROR_UNCLOSED_CDATA_SECTION;
}

// XML_Parse takes an int length.
constexpr std::size_t kMaxPiece = INT_MAX / 2;

}  // namespace

struct ProtocolArgosXml::Callbacks {
    static ProtocolArgosXml& Reader(void* data) { return *static_cast<ProtocolArgosXml*>(data); }
    static std::uint64_t Line(ProtocolArgosXml& r) { return XML_GetCurrentLineNumber(r.parser_.get()); }

    static void XMLCALL StartElement(void* data, const XML_Char* name, const XML_Char**) {
        ProtocolArgosXml& r = Reader(data);
        // False means the collector refused the element and recorded a problem; Stop is bypassed
        // because it would record a second one.
        if (r.collector_.StartElement(name, Line(r))) return;
        // The collector has recorded why.
        r.stopped_ = true;
        // stopped_ is already set, so Parse returns at its check after XML_Parse instead of
        // reporting the aborted call as not well-formed.
        XML_StopParser(r.parser_.get(), XML_FALSE);
    }

    static void XMLCALL EndElement(void* data, const XML_Char*) { Reader(data).collector_.EndElement(); }

    static void XMLCALL Text(void* data, const XML_Char* text, int length) {
        Reader(data).collector_.Text(std::string_view(text, static_cast<std::size_t>(length)));
    }

    // Refused before any use, so no entity is ever expanded (nor multiplied).
    static void XMLCALL EntityDeclaration(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                          const XML_Char*, const XML_Char*, const XML_Char*) {
        ProtocolArgosXml& r = Reader(data);
        r.Stop(Reason::EntityDeclaration, Line(r));
    }

    static void XMLCALL StartDoctype(void* data, const XML_Char*, const XML_Char* systemId, const XML_Char* publicId,
                                     int) {
        // A doctype with neither identifier only names the root and is allowed; either identifier
        // points outside the document.
        if (systemId == nullptr && publicId == nullptr) return;
        ProtocolArgosXml& r = Reader(data);
        r.Stop(Reason::ExternalReference, Line(r));
    }

    // Not reached while parameter entities are not parsed; refused should that ever change.
    static int XMLCALL ExternalEntity(XML_Parser parser, const XML_Char*, const XML_Char*, const XML_Char*,
                                      const XML_Char*) {
        ProtocolArgosXml& r = Reader(XML_GetUserData(parser));
        r.Stop(Reason::ExternalReference, Line(r));
        // The error status makes expat fail the parse; Stop has already set stopped_, so no second
        // problem is recorded.
        return XML_STATUS_ERROR;
    }
};

void ProtocolArgosXml::ParserDeleter::operator()(XML_ParserStruct* parser) const {
    XML_ParserFree(parser);
}

ProtocolArgosXml::ProtocolArgosXml() {
    CreateParser();
}

ProtocolArgosXml::~ProtocolArgosXml() = default;

void ProtocolArgosXml::CreateParser() {
    // No encoding given: the document's declaration (UTF-8, ISO-8859-1 ...) is used.
    parser_.reset(XML_ParserCreate(nullptr));
    XML_Parser p = parser_.get();
    if (p == nullptr) {
        stopped_ = true;
        problems_.push_back({Reason::NotWellFormed, 0, "out of memory"});
        return;
    }
    XML_SetUserData(p, this);
    XML_SetElementHandler(p, Callbacks::StartElement, Callbacks::EndElement);
    XML_SetCharacterDataHandler(p, Callbacks::Text);
    XML_SetEntityDeclHandler(p, Callbacks::EntityDeclaration);
    XML_SetStartDoctypeDeclHandler(p, Callbacks::StartDoctype);
    XML_SetExternalEntityRefHandler(p, Callbacks::ExternalEntity);
    XML_SetParamEntityParsing(p, XML_PARAM_ENTITY_PARSING_NEVER);
}

void ProtocolArgosXml::Reset() {
    Protocol::Reset();
    queue_.clear();
    next_ = 0;
    problems_.clear();
    collector_.Reset();
    fedBytes_ = 0;
    // Cleared before CreateParser, which sets it again if the new parser cannot be made.
    stopped_ = false;
    finished_ = false;
    CreateParser();
}

std::string ProtocolArgosXml::FormatName() const {
    return "Argos web service XML";
}

std::span<const std::uint8_t> ProtocolArgosXml::TakeMessage() {
    return HandOn(0, length_);
}

void ProtocolArgosXml::Feed(std::string_view bytes) {
    // After Finish the parser has had its final call, so more bytes are dropped.
    if (finished_) return;
    while (!bytes.empty() && !stopped_) {
        // Pieces of at most INT_MAX / 2 keep the int cast in Parse in range; once a piece stops
        // the reading, the rest of the chunk is dropped.
        const std::size_t piece = std::min(bytes.size(), kMaxPiece);
        Parse(bytes.substr(0, piece), false);
        bytes.remove_prefix(piece);
    }
}

void ProtocolArgosXml::Finish() {
    if (finished_) return;
    finished_ = true;
    Parse({}, true);
}

void ProtocolArgosXml::Parse(std::string_view bytes, bool final) {
    if (stopped_) return;
    XML_Parser p = parser_.get();
    const auto status = XML_Parse(p, bytes.data(), static_cast<int>(bytes.size()), final ? XML_TRUE : XML_FALSE);
    if (stopped_) return;  // a callback refused the document and said why
    if (status != XML_STATUS_OK) {
        const XML_Error code = XML_GetErrorCode(p);
        // Only on the final call can an unclosed token or missing root mean a cut-off file; the
        // same code earlier, or any other code, is not well-formed.
        if (final && EndsEarly(code)) {
            Stop(Reason::Truncated, XML_GetCurrentLineNumber(p));
        } else {
            Stop(Reason::NotWellFormed, XML_GetCurrentLineNumber(p), XML_ErrorString(code));
        }
        return;
    }
    fedBytes_ += bytes.size();
    // The parser holds an unfinished token whole: a token that never ends would hold the file.
    const auto lastEvent = XML_GetCurrentByteIndex(p);
    // Example: 3,000,000 bytes fed with the current event at offset 1,500,000 leaves 1,500,000
    // bytes unresolved, above 1,048,576, so the reading stops; the final call and a negative index
    // skip the check.
    if (!final && lastEvent >= 0 && fedBytes_ - static_cast<std::uint64_t>(lastEvent) > kMaxMarkupBytes) {
        Stop(Reason::MarkupTooLong, XML_GetCurrentLineNumber(p));
    }
}

void ProtocolArgosXml::Stop(Reason reason, std::uint64_t line, std::string detail) {
    // Only the first fault is recorded; a later one is dropped.
    if (stopped_) return;
    stopped_ = true;
    problems_.push_back({reason, line, std::move(detail)});
    // Inside a callback this ends the XML_Parse under way; outside it only marks the parser done.
    XML_StopParser(parser_.get(), XML_FALSE);
}

bool ProtocolArgosXml::NextMessage() {
    if (next_ >= queue_.size()) {
        // Drained: the queue's room is reused by the next chunk.
        queue_.clear();
        next_ = 0;
        return false;
    }
    const ArgosXmlTransmission& t = queue_[next_++];
    ClearValues();
    for (std::uint8_t i = 0; i < t.length; ++i) AppendValue(t.bytes[i]);
    txTime_ = t.txTime;
    pttId_ = t.pttId;
    return true;
}

std::vector<ArgosXmlProblem> ProtocolArgosXml::TakeProblems() {
    // Leaves problems_ in place and empty, so each problem is returned once.
    return std::exchange(problems_, {});
}

}  // namespace tessel
