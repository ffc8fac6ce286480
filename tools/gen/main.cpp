// tessel-gen: writes example data and benchmark corpora of every input format, with plausible
// animal tracks, for the demo and the benchmark.
//
//   tessel-gen examples DIR      Tessel.ini.in, ptt/40001.ppf and one input file of each format
//   tessel-gen corpus DIR MB     Tessel.ini and about MB megabytes of mixed input files in DIR/input;
//                                the DS files' messages again as Argos web service XML in
//                                DIR/xml/input, with DIR/xml/Tessel.ini reporting to DIR/xml-reports

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "animal_track.h"
#include "msgenc/argos_xml_writer.h"
#include "msgenc/format_writer.h"
#include "msgenc/ppf_builder.h"

namespace fs = std::filesystem;
using namespace tessel;
using namespace tessel::gen;

namespace {

constexpr std::uint32_t kPpfHexId = 0x0ABCDEF;  // KORU receivers report it as 0x02AF and first byte 0xEF
constexpr std::uint32_t kStart = 1751328000;    // 2025-07-01 00:00:00

// Shifts out the low 14 bits: 0x0ABCDEF >> 14 is 0x2AF, the number the KORU writers put in place
// of the ID.
std::uint16_t ShortNumber(std::uint32_t hexId) {
    return static_cast<std::uint16_t>(hexId >> 14);
}

// Writes each line with a CR LF ending and counts the bytes handed to the stream, two per line
// end; Corpus stops adding files on this count.
class Output {
public:
    explicit Output(const fs::path& path) : out_(path, std::ios::binary | std::ios::trunc) {}
    void Line(const std::string& line) {
        out_ << line << "\r\n";
        bytes_ += line.size() + 2;
    }
    void Lines(const std::vector<std::string>& lines) {
        for (const auto& l : lines) Line(l);
    }
    std::size_t Bytes() const { return bytes_; }

private:
    std::ofstream out_;
    std::size_t bytes_ = 0;
};

// The same messages as the service's XML document, written a pass at a time.
class XmlOutput {
public:
    explicit XmlOutput(const fs::path& path) : out_(path, std::ios::binary | std::ios::trunc) {}
    // The writer emits a pass only when the next begins or Finish runs, so the file is complete
    // only after this destructor; Corpus keeps each XmlOutput inside its switch case.
    ~XmlOutput() {
        writer_.Finish();
        Flush();
    }
    XmlOutput(const XmlOutput&) = delete;
    XmlOutput& operator=(const XmlOutput&) = delete;

    // Each message goes to the writer and whatever text it has produced so far is written out at
    // once.
    void Add(std::uint32_t pttId, std::uint32_t txTime, const std::vector<std::uint8_t>& bytes) {
        writer_.Add({pttId, txTime, bytes});
        Flush();
    }

private:
    void Flush() { out_ << writer_.TakeText(); }

    std::ofstream out_;
    msgenc::ArgosXmlWriter writer_;
};

// Each track has its own seed, 1 to 6; seal and seal27 share PTT 40001 and Type2 seed 777 but send
// format 3 of 28 bytes and format 2 of 27. Only caribou and wolf, IDs below 32768, carry a leading
// byte.
struct Fleet {
    AnimalTrack caribou{{12345, Cipher::None, 0, 2, 27, true}, -1475210, 652340, 1};
    AnimalTrack wolf{{23456, Cipher::Type1, 4242, 2, 27, true}, -1463050, 648810, 2};
    AnimalTrack seal{{40001, Cipher::Type2, 777, 3, 28, false}, -1229870, 364410, 3};
    AnimalTrack seal27{{40001, Cipher::Type2, 777, 2, 27, false}, -1230120, 364980, 4};
    AnimalTrack albatross{{123456, Cipher::Type2, 31337, 3, 28, false}, 1714430, -432210, 5};
    AnimalTrack turtle{{54321, Cipher::None, 0, 2, 23, false}, 1534990, -232480, 6};
};

// `xml`, when given, receives the same messages.
void WriteDs(Output& out, AnimalTrack& a, AnimalTrack& b, bool hex, std::uint32_t& t, int count,
             XmlOutput* xml = nullptr) {
    // Both tracks share t, advanced 3600 s after each message, so the second track follows the
    // first; t is by reference, so the next writer carries on from here. Worked: count 12 moves t
    // on by 24 hours.
    for (AnimalTrack* track : {&a, &b}) {
        const std::uint32_t pttId = track->Ptt().pttId;
        out.Line(msgenc::DsHeaderLine(pttId));
        for (int i = 0; i < count; ++i, t += 3600) {
            const auto bytes = track->NextMessage(t);
            out.Lines(msgenc::DsTransmissionLines(t, bytes, hex));
            if (xml != nullptr) xml->Add(pttId, t, bytes);
        }
    }
}

// Every 1800 s: the caribou under its own ID at t, then seal27 600 s later under the short number
// with the hex ID's lowest byte in front.
void WriteKoruB(Output& out, Fleet& f, std::uint32_t& t, int count) {
    for (int i = 0; i < count; ++i, t += 1800) {
        out.Line(msgenc::KoruBHeaderLine(t, 12345));
        out.Lines(msgenc::KoruBRows(f.caribou.NextMessage(t)));
        // A PTT of ID 32768 or more: the receiver reports its short number, the first byte is the
        // hex ID's lowest byte.
        auto bytes = f.seal27.NextMessage(t + 600);
        bytes.insert(bytes.begin(), static_cast<std::uint8_t>(kPpfHexId));
        out.Line(msgenc::KoruBHeaderLine(t + 600, ShortNumber(kPpfHexId)));
        out.Lines(msgenc::KoruBRows(bytes));
    }
}

// Every 1800 s: the albatross under its full ID 123456, then the seal 300 s later in the same
// short-number form.
void WriteKoru400(Output& out, Fleet& f, std::uint32_t& t, int count) {
    for (int i = 0; i < count; ++i, t += 1800) {
        out.Line(msgenc::Koru400Line(t, 123456, f.albatross.NextMessage(t)));
        auto bytes = f.seal.NextMessage(t + 300);
        bytes.insert(bytes.begin(), static_cast<std::uint8_t>(kPpfHexId));
        out.Line(msgenc::Koru400Line(t + 300, ShortNumber(kPpfHexId), bytes, true));
    }
}

void WriteLut(Output& out, Fleet& f, std::uint32_t& t, int count) {
    for (int i = 0; i < count; ++i, t += 3600) {
        out.Lines(msgenc::LutLines(t, 12345, f.caribou.NextMessage(t)));
        // The LUT drops the last byte of PTTs of ID 32768 or more.
        auto bytes = f.turtle.NextMessage(t + 900);
        // Appended so the byte the LUT drops is this zero and the turtle's message stays whole;
        // 54321 is above 32768.
        bytes.push_back(0);
        out.Lines(msgenc::LutLines(t + 900, 54321, bytes));
    }
}

// The parameter file of PTT 40001, whose hex ID, Type2 setting and seed 777 match the seal tracks
// in Fleet.
bool WritePpf(const fs::path& path) {
    msgenc::PpfContents ppf;
    ppf.ctn = "SEAL-07";
    ppf.pttId = "40001";
    ppf.hexId = kPpfHexId;
    ppf.periods = {msgenc::DailyPeriod(1, 60)};  // a fix every hour, all day
    ppf.type2 = true;
    ppf.seed = 777;
    return msgenc::WritePpfFile(path, ppf);
}

// Settings converting the `input` folder; the parameter file is in `root`/ptt.
std::string Settings(const std::string& input, const std::string& root, const std::string& reports) {
    // The last two values of each USER line match the track's cipher and seed in Fleet: 0,0 for
    // the plain caribou and turtle, 1,4242 for the Type1 wolf, 2,31337 for the Type2 albatross.
    return "[DataSource]\nDevice=FOLDER\nFolder=" + input +
           "\n"
           "[ReportProperties]\nFolder=" +
           reports +
           "\nFileGen=Append\nFileType=CSV\n"
           "[Options]\nCoordinates=Alphanumeric\n"
           "[PTTProperties]\n"
           "PTT12345=USER,Yes,12345,0000000,1,hours,0,0\n"
           "PTT23456=USER,Yes,23456,0000000,1,hours,1,4242\n"
           "PTT40001=" +
           root +
           "/ptt/40001.ppf,Yes\n"
           "PTT123456=USER,Yes,123456,0000000,1,hours,2,31337\n"
           "PTT54321=USER,Yes,54321,0000000,1,hours,0,0\n";
}

// Tessel.ini.in keeps @EXAMPLES@ and @REPORTS@ as placeholders in its paths; one timeline runs
// through all five files, each starting where the previous one ended.
int Examples(const fs::path& dir) {
    fs::create_directories(dir / "input");
    fs::create_directories(dir / "ptt");
    if (!WritePpf(dir / "ptt" / "40001.ppf")) return 1;
    std::ofstream(dir / "Tessel.ini.in", std::ios::binary) << Settings("@EXAMPLES@/input", "@EXAMPLES@", "@REPORTS@");
    Fleet f;
    std::uint32_t t = kStart;
    Output a1(dir / "input" / "argos_a1.ds");
    WriteDs(a1, f.caribou, f.seal, false, t, 12);
    Output a2(dir / "input" / "argos_a2.ds");
    WriteDs(a2, f.wolf, f.albatross, true, t, 12);
    Output koruB(dir / "input" / "koru_b.upl");
    WriteKoruB(koruB, f, t, 10);
    Output koru400(dir / "input" / "koru400.txt");
    WriteKoru400(koru400, f, t, 10);
    Output lut(dir / "input" / "lut.dt1");
    WriteLut(lut, f, t, 10);
    return 0;
}

// Adds whole files until their counted bytes reach MB times 1000000, so the last overshoots and 0
// MB writes none; files rotate through two DS, KORU B, KORU 400 and LUT, and only the DS ones get
// an XML twin.
int Corpus(const fs::path& dir, std::size_t megabytes) {
    fs::create_directories(dir / "input");
    fs::create_directories(dir / "ptt");
    fs::create_directories(dir / "reports");
    fs::create_directories(dir / "xml" / "input");
    fs::create_directories(dir / "xml-reports");
    if (!WritePpf(dir / "ptt" / "40001.ppf")) return 1;
    const std::string root = fs::absolute(dir).string();
    std::ofstream(dir / "Tessel.ini", std::ios::binary) << Settings(root + "/input", root, root + "/reports");
    std::ofstream(dir / "xml" / "Tessel.ini", std::ios::binary)
        << Settings(root + "/xml/input", root, root + "/xml-reports");
    Fleet f;
    std::uint32_t t = kStart;
    std::size_t total = 0;
    for (int file = 0; total < megabytes * 1000000; ++file) {
        char name[32];
        static const char* const kExt[] = {"ds", "ds", "upl", "txt", "dt1"};
        // Worked: file 7 is part0007.upl, as 7 % 5 = 2.
        std::snprintf(name, sizeof name, "part%04d.%s", file, kExt[file % 5]);
        Output out(dir / "input" / name);
        const fs::path xmlPath = dir / "xml" / "input" / fs::path(name).replace_extension(".xml");
        switch (file % 5) {
            case 0: {
                // Scoped to the case so its destructor finishes and flushes the XML before the
                // next file.
                XmlOutput xml(xmlPath);
                WriteDs(out, f.caribou, f.seal, false, t, 1000, &xml);
                break;
            }
            case 1: {
                XmlOutput xml(xmlPath);
                WriteDs(out, f.wolf, f.albatross, true, t, 1000, &xml);
                break;
            }
            case 2:
                WriteKoruB(out, f, t, 1000);
                break;
            case 3:
                WriteKoru400(out, f, t, 2000);
                break;
            default:
                WriteLut(out, f, t, 1000);
                break;
        }
        total += out.Bytes();
        // After 300 days of transmission times, t goes back to the start.
        if (t > kStart + 300u * 86400u) t = kStart;  // keep within the year
    }
    std::printf("%zu bytes\n", total);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "examples") return Examples(args[1]);
    // An MB that is not a number reads as 0, which writes settings and folders but no input files.
    if (args.size() == 3 && args[0] == "corpus") return Corpus(args[1], std::strtoul(args[2].c_str(), nullptr, 10));
    std::fprintf(stderr, "usage: tessel-gen examples DIR | tessel-gen corpus DIR MB\n");
    return 2;
}
