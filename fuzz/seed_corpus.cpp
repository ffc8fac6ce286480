// fuzz_seeds DIR: writes generated seed inputs of the fuzz targets into DIR/<target>/ (the
// example and test data are added by scripts/fuzz.sh): input files of each format, messages of
// each declared PTT, parameter images with their replay times, settings files and Argos web
// service XML documents. The fix_times target starts from its regression inputs alone.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "core/time/calendar_time.h"
#include "fuzz_world.h"
#include "msgenc/argos_xml_writer.h"
#include "msgenc/format_writer.h"
#include "msgenc/message_encoder.h"
#include "msgenc/ppf_builder.h"

namespace {

using namespace tessel;
namespace fs = std::filesystem;

// This single transmission time serves every message, input-file and image seed, and its four
// big-endian bytes fill bytes 2-5 of each message seed.
constexpr std::uint32_t kTx = 1685620800;  // 2023-06-01 12:00:00

// Builds a fix message whose first fix falls 1800 seconds before txTime. Its day of year, hour and
// minute come from the calendar form of that earlier time, and five later fixes follow. The format
// and length are passed through unchanged.
std::vector<std::uint8_t> FixMessage(std::uint8_t format, std::size_t length, std::uint32_t txTime) {
    const CalendarTime c = SecondsToCalendar(txTime - 1800);
    msgenc::FixMessage m;
    m.format = format;
    m.length = length;
    m.longitude = -1234567;
    m.latitude = 456789;
    m.dayOfYear = c.dayOfYear;
    m.hour = c.hour;
    m.minute = c.minute;
    m.laterFixes = {
        {120, -40, 1, false}, {0, 0, 0, true}, {-300, 200, 5, false}, {10, 10, 2, false}, {-5, 7, 0, false}};
    return msgenc::EncodeFixMessage(m);
}

// As the PTT's transmitter sends it, with the byte a reader hands on before short IDs' messages.
std::vector<std::uint8_t> AsSent(std::vector<std::uint8_t> bytes, const PttRegistry& registry, std::size_t index,
                                 std::uint32_t txTime, bool errorReport) {
    // Enciphering comes first and the 0x5A byte is inserted after it, so the prefix itself stays
    // plain.
    const std::uint16_t seed = registry.Seed(index);
    // An error report is type-1 enciphered whenever its seed is nonzero, even for a type-2 PTT,
    // and type 2 is never applied to an error report.
    if (registry.EncryptionType(index) == 1 || (errorReport && seed != 0)) msgenc::EncipherType1(bytes, seed);
    if (registry.EncryptionType(index) == 2 && !errorReport) msgenc::EncipherType2(bytes, seed, txTime + 1);
    // IDs below 32768 get the extra leading byte, matching the byte a reader passes on before
    // short IDs' messages.
    if (registry.PttIdAt(index) < 32768) bytes.insert(bytes.begin(), 0x5A);
    return bytes;
}

// Every line ends with CRLF, the last one included; an empty list gives an empty string.
std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    return text;
}

void Write(const fs::path& path, const std::string& bytes) {
    fuzz::WriteBytes(path, bytes);
}

// Each declared PTT gives four seeds: three fix messages of different formats and lengths, then an
// error report. n runs across all PTTs, so the files are numbered message0 to message(4·count−1).
void MessageSeeds(const fs::path& dir, fuzz::FuzzRegistry& world) {
    PttRegistry& registry = world.Registry();
    int n = 0;
    for (std::size_t i = 0; i < registry.Count(); ++i) {
        const std::vector<std::vector<std::uint8_t>> messages = {
            AsSent(FixMessage(3, 28, kTx), registry, i, kTx, false),
            AsSent(FixMessage(1, 15, kTx), registry, i, kTx, false),
            AsSent(FixMessage(2, 24, kTx), registry, i, kTx, false),
            AsSent(msgenc::EncodeErrorReport(3, 7, kTx - 600), registry, i, kTx, true),
        };
        for (const auto& message : messages) {
            // Byte 0 is the registry index, which the message target reads modulo the count. Byte
            // 1 is n % 3, so successive seeds cycle through settings 0, 1 and 2. Bytes 2-5 are
            // kTx, big-endian.
            std::string bytes{static_cast<char>(i),         static_cast<char>(n % 3),    static_cast<char>(kTx >> 24),
                              static_cast<char>(kTx >> 16), static_cast<char>(kTx >> 8), static_cast<char>(kTx)};
            bytes.append(message.begin(), message.end());
            Write(dir / ("message" + std::to_string(n++)), bytes);
        }
    }
}

// Writes one file for each input format, holding every PTT's message sent at kTx. The DS and Koru
// 400 flags alternate with i % 2 and i % 3, so both forms appear once there are enough PTTs.
void InputSeeds(const fs::path& dir, fuzz::FuzzRegistry& world) {
    PttRegistry& registry = world.Registry();
    std::vector<std::string> ds;
    std::string koruB;
    std::vector<std::string> koru400;
    std::vector<std::string> lut;
    for (std::size_t i = 0; i < registry.Count(); ++i) {
        const auto id = static_cast<std::uint32_t>(registry.PttIdAt(i));
        const auto bytes = AsSent(FixMessage(2, 27, kTx), registry, i, kTx, false);
        ds.push_back(msgenc::DsHeaderLine(id));
        for (auto& line : msgenc::DsTransmissionLines(kTx, bytes, i % 2 == 0)) ds.push_back(line);
        koru400.push_back(msgenc::Koru400Line(kTx, id, bytes, i % 3 == 0));
        for (auto& line : msgenc::LutLines(kTx, id, bytes)) lut.push_back(line);
        // Only IDs below 100000 get a Koru B block. This text is joined as it is built, so
        // generated.upl is empty if no ID qualifies.
        if (id < 100000) koruB += Lines({msgenc::KoruBHeaderLine(kTx, id)}) + Lines(msgenc::KoruBRows(bytes));
    }
    Write(dir / "generated.ds", Lines(ds));
    Write(dir / "generated.upl", koruB);
    Write(dir / "generated400.txt", Lines(koru400));
    Write(dir / "generated.dt1", Lines(lut));
}

// Argos web service XML: the input seeds' messages as the service writes them (with and without
// its own decoding and copies), and small documents with what the reader skips or refuses.
void XmlSeeds(const fs::path& dir, fuzz::FuzzRegistry& world) {
    // Each PTT gives three messages, 120 seconds apart, with the last field 1, 2 and 3.
    PttRegistry& registry = world.Registry();
    std::vector<msgenc::ArgosMessage> messages;
    for (std::size_t i = 0; i < registry.Count(); ++i) {
        const auto id = static_cast<std::uint32_t>(registry.PttIdAt(i));
        for (std::uint32_t k = 0; k < 3; ++k) {
            const std::uint32_t tx = kTx + k * 120;
            messages.push_back({id, tx, AsSent(FixMessage(2, 27, tx), registry, i, tx, false), 1 + k});
        }
    }
    Write(dir / "generated.xml", msgenc::ArgosXmlDocument(messages));
    msgenc::ArgosXmlLayout service;
    service.formatBlocks = true;
    service.lowerCaseHex = true;
    const std::string document = msgenc::ArgosXmlDocument(messages, service);
    Write(dir / "generated_format_blocks.xml", document);
    // Cutting the service-style document at half its length leaves it ending inside its content.
    Write(dir / "truncated.xml", document.substr(0, document.size() / 2));

    const std::string head =
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<data version=\"1.0\">\n<program>"
        "<programNumber>9621</programNumber>\n<platform><platformId>40001</platformId>\n<satellitePass>\n";
    const std::string tail = "</satellitePass></platform></program></data>\n";
    auto message = [](std::string_view bestDate, std::string_view rawData) {
        return "<message><bestDate>" + std::string(bestDate) + "</bestDate><collect><rawData>" + std::string(rawData) +
               "</rawData></collect></message>\n";
    };
    // Four messages: raw data of odd length, raw data with a non-hex character, a date without a
    // time of day, and mixed-case hex with fractional seconds.
    Write(dir / "bad_messages.xml", head + message("2023-06-01T12:00:00.000Z", "0A0") +
                                        message("2023-06-01T12:00:00.000Z", "0G") + message("2023-06-01", "0A0B") +
                                        message("2023-06-01T12:02:00.500Z", "0a0b0C0D") + tail);
    // The raw data here comes only from an entity declared in the internal document type.
    Write(dir / "entity.xml",
          "<?xml version=\"1.0\"?>\n<!DOCTYPE data [<!ENTITY a \"0A0B\">]>\n<data><program>"
          "<platform><platformId>1</platformId><satellitePass><message>"
          "<bestDate>2023-06-01T12:00:00Z</bestDate><collect><rawData>&a;</rawData></collect>"
          "</message></satellitePass></platform></program></data>\n");
    // A document type that names an external system identifier, around an empty data element.
    Write(dir / "external.xml", "<?xml version=\"1.0\"?>\n<!DOCTYPE data SYSTEM \"file:///etc/passwd\">\n<data/>\n");
}

// Produces the 16 control bytes the parameter_image target reads: the replay time, the
// transmission time, then the day of year (high byte, low byte), hour and minute of a fix 600
// seconds before txTime. Day 300 becomes 0x01 0x2C, and the target keeps bit 0 of the first byte.
std::string Control(std::uint32_t t, std::uint32_t txTime, std::int32_t start) {
    const CalendarTime c = SecondsToCalendar(txTime - 600);
    std::string bytes;
    for (const std::uint32_t v : {t, txTime}) {
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<char>(v >> shift));
    }
    bytes += {static_cast<char>(c.dayOfYear >> 8), static_cast<char>(c.dayOfYear), static_cast<char>(c.hour),
              static_cast<char>(c.minute)};
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<char>(static_cast<std::uint32_t>(start) >> shift));
    return bytes;
}

// Reads the .ppf copies main has just made and skips any file ReadParameterFile rejects. Each
// image gives two seeds: a replay from 5 days before kTx with no scheduler start, and a replay
// from 400 days before with a scheduler start 90 days before (86400 seconds a day).
void ImageSeeds(const fs::path& dir, const fs::path& ppfDir) {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(ppfDir)) {
        const auto image = ReadParameterFile(entry.path());
        if (!image) continue;
        const std::string bytes(image->begin(), image->end());
        Write(dir / ("image" + std::to_string(n++)), bytes + Control(kTx - 5 * 86400, kTx, -1));
        Write(dir / ("image" + std::to_string(n++)), bytes + Control(kTx - 400 * 86400, kTx, kTx - 90 * 86400));
    }
}

void SettingsSeeds(const fs::path& dir, const fs::path& ppfDir) {
    std::string files;
    for (const auto& entry : fs::directory_iterator(ppfDir))
        files += "PTTx" + entry.path().stem().string() + "=" + entry.path().string() + ",Yes,1600000000\n";
    Write(dir / "ptts.ini",
          "[DataSource]\nDevice=FOLDER\nFolder=/data/in\n[Options]\nLimit=120\n"
          "[PTTProperties]\nPTT1=USER,No,1,0000000,10,hours\n"
          "PTT2=USER,Yes,2,1ABCDEF,30,minutes,1,4242\nPTT3=USER,Yes,3,0x12,5,Minutes,5,7\n"
          "PTT4=USER,Yes,4,123456789,255,seconds,2,0\n" +
              files + "PTT40001=" + (ppfDir / "40001.ppf").string() + ",No,abc\n");
    // Covers a UTF-8 byte order mark, CRLF line ends, a comment, two keys that differ only in
    // case, doubled commas, and the section name repeated in lower case.
    Write(dir / "crlf_bom.ini",
          "\xEF\xBB\xBF[PTTProperties]\r\n; a comment\r\nPTT7=USER,Yes,7,0000000,1,days,0,0\r\n"
          "ptt7=USER,No,7,0000001,2,days,0,0\r\nPTT8=,,USER,,Yes,,8,,0,,3,,hours\r\n"
          "[pttproperties]\r\nPTT9=USER,Yes,9,0,1,hours,0,0\r\n");
}

// Report lines in both coordinate styles, an error report and a fix without a date.
void ReportLineSeeds(const fs::path& dir) {
    // The tab-separated line ending in CR gives the report_line target its TSV and CR checks from
    // the other direction. The last line sits exactly on the 180 and 90 degree bounds.
    const char* lines[] = {
        "2025.07.01,00:00:00,12345,1,Good,2025.06.30,23:00,147.5217W,65.2380N",
        "2025.07.01\t00:00:00\t12345\t2\tGood\t2025.06.30\t22:02:30\t-147.5182\t-65.2340\r",
        "2025.07.01,00:00:00,12345,3,Bad,Error,Error,Error,Error",
        "2025.07.01,00:00:00,12345,0,Invalid message,,,,",
        "Error,Error,23456,1,Good,2025.06.30,21:01,180.0000,90.0000",
    };
    int n = 0;
    // Each line is written as it stands, without a line end of its own.
    for (const char* line : lines) Write(dir / ("line" + std::to_string(n++)), line);
}

}  // namespace

int main(int argc, char** argv) {
    // Any argument count other than one directory gives the usage line and exit status 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds DIR\n");
        return 2;
    }
    const fs::path dir = argv[1];
    // Every target gets a folder, including fix_times, which gets no generated seeds here, and
    // ppf, which gets only the copied files.
    for (const char* target :
         {"input_file", "message", "parameter_image", "settings", "fix_times", "argos_xml", "report_line", "ppf"}) {
        fs::create_directories(dir / target);
    }
    // The registry is built with the same argument as the message target's own, so seed indices
    // refer to the same registry order.
    fuzz::FuzzRegistry world(true);
    for (const auto& entry : fs::directory_iterator(world.Folder())) {
        // Only .ppf files are copied, and any already there are overwritten, so the tool can be
        // run again on the same folder.
        if (entry.path().extension() == ".ppf")
            fs::copy_file(entry.path(), dir / "ppf" / entry.path().filename(), fs::copy_options::overwrite_existing);
    }
    MessageSeeds(dir / "message", world);
    InputSeeds(dir / "input_file", world);
    XmlSeeds(dir / "argos_xml", world);
    ReportLineSeeds(dir / "report_line");
    // These two calls read dir/ppf, so they must come after the copy loop above.
    ImageSeeds(dir / "parameter_image", dir / "ppf");
    SettingsSeeds(dir / "settings", dir / "ppf");
    return 0;
}
