#pragma once
// The input readers of the program and the format detection of an input file.
//
// Per input file: ResetForNewFile, then Identify each line until one is recognised (the caller
// shows the returned summary line and reads the file again from its first line), then
// Current()->ParseLine for every line. An Argos web service XML file is recognised by its first
// lines too, but read as bytes (ReadsBytes): the caller feeds the whole file to ArgosXml() instead.
// A live run selects its receiver's reader instead.

#include <optional>
#include <string>
#include <string_view>

#include "core/formats/protocol.h"
#include "core/formats/protocol_argos_xml.h"
#include "core/formats/protocol_ds.h"
#include "core/formats/protocol_lut.h"
#include "core/formats/protocol_upl.h"
#include "core/formats/protocol_upl400.h"

namespace tessel {

class KoruShortIdLookup;

class ReaderSet {
public:
    enum class LiveReceiver { KoruB, Koru400 };

    // The registry must outlive the set; the KORU readers resolve short receiver numbers with it.
    explicit ReaderSet(const KoruShortIdLookup& registry, ProtocolLut::Clock clock = ProtocolLut::SystemNow);
    ReaderSet(const ReaderSet&) = delete;
    ReaderSet& operator=(const ReaderSet&) = delete;

    // No current reader, every reader reset, format not detected. Reader state that Reset leaves
    // (the DS collecting flag, the KORU B header number) carries over to the new file.
    void ResetForNewFile();

    // Offers the line to the readers in the order Argos XML (the file's lines so far), DS, KORU B,
    // KORU-400, LUT. The first that accepts it becomes current, and its summary line is returned.
    // Nothing when no reader accepts the line or a format is already detected.
    std::optional<std::string> Identify(std::string_view line);

    // A live run's reader: reset, current, format detected.
    Protocol& SelectLive(LiveReceiver receiver);

    bool FormatDetected() const { return formatDetected_; }
    // The current reader takes the file's bytes, not its lines.
    bool ReadsBytes() const { return current_ == &argosXml_; }
    Protocol* Current() const { return current_; }

    ProtocolDs& Ds() { return ds_; }
    ProtocolUpl& KoruB() { return koruB_; }
    ProtocolUpl400& Koru400() { return koru400_; }
    ProtocolLut& Lut() { return lut_; }
    ProtocolArgosXml& ArgosXml() { return argosXml_; }

private:
    // Created in this order; detection offers lines in the same order.
    ProtocolDs ds_;
    ProtocolUpl koruB_;
    ProtocolUpl400 koru400_;
    ProtocolLut lut_;
    ProtocolArgosXml argosXml_;
    // The first lines of the file, for recognising XML whose start tags span lines.
    std::string xmlProbe_;
    Protocol* current_ = nullptr;
    bool formatDetected_ = false;
};

}  // namespace tessel
