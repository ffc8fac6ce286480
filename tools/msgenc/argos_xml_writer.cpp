/*
 * Turns a stream of transmitter messages into the Argos web service's XML text. Add gathers
 * consecutive messages into a satellite pass and writes the held pass when a message cannot join
 * it; WritePass renders it inside a platform element switched when the PTT ID changes; Finish
 * writes the last pass and closes every open element. Output accumulates in text_ from the
 * constructor's header until TakeText hands it over, so a whole document needs Finish before the
 * last TakeText, the order ArgosXmlDocument follows.
 */
#include "msgenc/argos_xml_writer.h"

#include <cstdio>
#include <iterator>
#include <utility>

#include "core/time/calendar_time.h"

namespace tessel::msgenc {
namespace {

// The satellite receives a transmitter's copies about a minute apart.
constexpr std::uint32_t kCopySeconds = 60;
// Handed out in turn, one per written pass, wrapping after the sixth.
constexpr const char* kSatellites[] = {"NP", "NN", "NK", "MA", "MB", "MC"};

std::string IsoTime(std::uint32_t seconds) {
    const CalendarTime c = SecondsToCalendar(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%04u-%02u-%02uT%02u:%02u:%02u.000Z", unsigned{c.year}, unsigned{c.month},
                  unsigned{c.day}, unsigned{c.hour}, unsigned{c.minute}, unsigned{c.second});
    return text;
}

// Two digits per byte, high half first: {0x0A, 0xFF} gives 0AFF, or 0aff in lower case.
std::string Hex(std::span<const std::uint8_t> bytes, bool lowerCase) {
    const char* digits = lowerCase ? "0123456789abcdef" : "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const auto b : bytes) {
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

// Upper-case hex without leading zeros: 40001 gives 9C41.
std::string HexId(std::uint32_t id) {
    char text[16];
    std::snprintf(text, sizeof text, "%X", id);
    return text;
}

// Two messages give the service a location of class B, three class A, more a class of 0 to 3.
const char* LocationClass(std::uint32_t received) {
    // Any other count, more than three included, gets class 1; Location is only called with two or
    // more.
    return received == 2 ? "B" : received == 3 ? "A" : "1";
}

void Element(std::string& text, int indent, const char* name, const std::string& value) {
    text.append(static_cast<std::size_t>(indent), ' ');
    text += '<';
    text += name;
    text += '>';
    text += value;
    text += "</";
    text += name;
    text += ">\n";
}

void Open(std::string& text, int indent, const char* name) {
    text.append(static_cast<std::size_t>(indent), ' ');
    text += '<';
    text += name;
    text += ">\n";
}

void Close(std::string& text, int indent, const char* name) {
    text.append(static_cast<std::size_t>(indent), ' ');
    text += "</";
    text += name;
    text += ">\n";
}

// The coordinates are fixed; nopc is the received copy count capped at 4, so 6 copies give 4.
void Location(std::string& text, std::uint32_t time, std::uint32_t received) {
    Open(text, 8, "location");
    Element(text, 10, "locationDate", IsoTime(time));
    Element(text, 10, "latitude", "45.503");
    Element(text, 10, "longitude", "-73.587");
    Element(text, 10, "altitude", "0");
    Element(text, 10, "locationClass", LocationClass(received));
    Open(text, 10, "diagnostic");
    Element(text, 12, "nopc", std::to_string(received > 4 ? 4 : received));
    Element(text, 12, "errorRadius", "1500");
    Element(text, 12, "semiMajor", "3000");
    Element(text, 12, "semiMinor", "750");
    Element(text, 12, "orientation", "45");
    Element(text, 12, "hdop", "0");
    Close(text, 10, "diagnostic");
    Close(text, 8, "location");
}

// One collect per received copy, kCopySeconds apart: compression 3 at T gives copies at T, T+60
// and T+120 with levels -124, -125 and -126; compression 0 gives none.
void Message(std::string& text, const ArgosMessage& m, const ArgosXmlLayout& layout) {
    Open(text, 8, "message");
    Element(text, 10, "bestDate", IsoTime(m.txTime));
    Element(text, 10, "compression", std::to_string(m.compression));
    const std::string rawData = Hex(m.bytes, layout.lowerCaseHex);
    for (std::uint32_t copy = 0; copy < m.compression; ++copy) {
        Open(text, 10, "collect");
        Element(text, 12, "type", "0");
        Element(text, 12, "alarm", "0");
        Element(text, 12, "concatenated", "0");
        Element(text, 12, "date", IsoTime(m.txTime + copy * kCopySeconds));
        Element(text, 12, "level", std::to_string(-124 - static_cast<int>(copy % 4)));
        Element(text, 12, "doppler", copy % 2 == 0 ? "1102.5" : "-842.1");
        Element(text, 12, "rawData", rawData);
        Close(text, 10, "collect");
    }
    if (layout.formatBlocks) {
        // The service's decoding with the program's template: readings, not the message bytes.
        Open(text, 10, "format");
        Element(text, 12, "formatName", "GPS");
        for (const auto& [name, value] : {std::pair{"latitude", "45.5103"}, std::pair{"longitude", "-73.5526"},
                                          std::pair{"battery", "3.61"}, std::pair{"rawData", "FFFFFFFF"}}) {
            Open(text, 12, "sensor");
            Element(text, 14, "name", name);
            Element(text, 14, "value", value);
            Close(text, 12, "sensor");
        }
        Close(text, 10, "format");
    }
    Close(text, 8, "message");
}

}  // namespace

// Opens data and program and leaves them open for Finish to close.
ArgosXmlWriter::ArgosXmlWriter(ArgosXmlLayout layout) : layout_(layout) {
    text_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<data version=\"1.0\">\n";
    Open(text_, 2, "program");
    Element(text_, 4, "programNumber", std::to_string(layout_.programNumber));
}

// A message joins the held pass only with the same PTT ID, while the pass holds fewer than
// messagesPerPass, no earlier than its first message and at most passSeconds after; the
// earlier-time test comes first so the unsigned subtraction cannot wrap. Otherwise the held pass
// is written and this message starts the next.
void ArgosXmlWriter::Add(const ArgosMessage& message) {
    if (!pass_.empty()) {
        const ArgosMessage& first = pass_.front();
        const bool samePass = message.pttId == first.pttId && pass_.size() < layout_.messagesPerPass &&
                              message.txTime >= first.txTime && message.txTime - first.txTime <= layout_.passSeconds;
        if (!samePass) WritePass();
    }
    pass_.push_back(message);
}

// Writes the pass still held, since Add writes one only when the next begins, then closes
// platform, program and data.
void ArgosXmlWriter::Finish() {
    if (!pass_.empty()) WritePass();
    if (platformOpen_) Close(text_, 4, "platform");
    platformOpen_ = false;
    Close(text_, 2, "program");
    text_ += "</data>\n";
}

// The swap hands out all text so far and empties the buffer, so each call returns only what came
// since the last.
std::string ArgosXmlWriter::TakeText() {
    std::string text;
    text.swap(text_);
    return text;
}

// A platform element opens only when the PTT ID differs from the open one, so consecutive passes
// of one PTT share it. Worked: first at 4000, last at 5000 with compression 3 gives end 5120 and
// duration 1120 s.
void ArgosXmlWriter::WritePass() {
    const ArgosMessage& first = pass_.front();
    const ArgosMessage& last = pass_.back();
    if (!platformOpen_ || platformId_ != first.pttId) {
        if (platformOpen_) Close(text_, 4, "platform");
        Open(text_, 4, "platform");
        Element(text_, 6, "platformId", std::to_string(first.pttId));
        Element(text_, 6, "platformHexId", HexId(first.pttId));
        platformOpen_ = true;
        platformId_ = first.pttId;
    }
    std::uint32_t received = 0;
    for (const auto& m : pass_) received += m.compression;
    const std::uint32_t end = last.txTime + (last.compression > 0 ? last.compression - 1 : 0) * kCopySeconds;

    Open(text_, 6, "satellitePass");
    Element(text_, 8, "satellite", kSatellites[passes_++ % std::size(kSatellites)]);
    Element(text_, 8, "bestMsgDate", IsoTime(first.txTime));
    Element(text_, 8, "duration", std::to_string(end - first.txTime));
    Element(text_, 8, "nbMessage", std::to_string(received));
    Element(text_, 8, "message120", "0");
    Element(text_, 8, "bestLevel", "-124");
    Element(text_, 8, "frequency", "401677836.0");
    if (received >= 2) Location(text_, first.txTime, received);
    for (const auto& m : pass_) Message(text_, m, layout_);
    Close(text_, 6, "satellitePass");
    pass_.clear();
}

std::string ArgosXmlDocument(std::span<const ArgosMessage> messages, const ArgosXmlLayout& layout) {
    ArgosXmlWriter writer(layout);
    for (const auto& m : messages) writer.Add(m);
    writer.Finish();
    return writer.TakeText();
}

}  // namespace tessel::msgenc
