// Which fixes `tessel export` writes: Good ones unless --all, --min-seen, --ptt, --from and
// --to, and the animals of --deployments. The reports are written here as the run writes them:
// a CSV with letters for the hemispheres under an appended name, a TSV with signed coordinates
// under a unique name.

#include <gtest/gtest.h>

#include "export_fixture.h"
#include "support/tessel_process.h"

namespace tessel::exports::test {
namespace {

using tessel::test::RunTessel;
using tessel::test::TempDir;
using tessel::test::WriteFile;

// PTT 12345: message A arrives twice, fix 3 garbled in its first arrival; message B an hour later
// repeats A's fixes 1 to 3, the third with a CRC that does not match but the same values.
const char* const kCaribou =
    "2025.07.01,00:00:00,12345,1,Good,2025.06.30,23:00,147.5217W,65.2380N\r\n"
    "2025.07.01,00:00:00,12345,2,Good,2025.06.30,22:02,147.5182W,65.2340N\r\n"
    "2025.07.01,00:00:00,12345,3,Bad,2025.06.30,21:01,147.9999W,64.0000N\r\n"
    "2025.07.01,00:00:00,12345,4,Unavailable,2025.06.30,20:00,,\r\n"
    "2025.07.01,00:01:30,12345,1,Good,2025.06.30,23:00,147.5217W,65.2380N\r\n"
    "2025.07.01,00:01:30,12345,2,Good,2025.06.30,22:02,147.5182W,65.2340N\r\n"
    "2025.07.01,00:01:30,12345,3,Good,2025.06.30,21:01,147.5142W,65.2311N\r\n"
    "2025.07.01,00:01:30,12345,4,Unavailable,2025.06.30,20:00,,\r\n"
    "2025.07.01,01:00:00,12345,1,Good,2025.07.01,00:01,147.5150W,65.2286N\r\n"
    "2025.07.01,01:00:00,12345,2,Good,2025.06.30,23:00,147.5217W,65.2380N\r\n"
    "2025.07.01,01:00:00,12345,3,Good,2025.06.30,22:02,147.5182W,65.2340N\r\n"
    "2025.07.01,01:00:00,12345,4,Bad,2025.06.30,21:01,147.5142W,65.2311N\r\n";

// PTT 40001 (Type 2): a message twice, then one whose first fix deciphered with a wrong key.
const char* const kSeal =
    "2025.07.01\t12:00:00\t40001\t1\tGood\t2025.07.01\t11:02\t-122.9866\t36.4375\r\n"
    "2025.07.01\t12:00:00\t40001\t2\tGood\t2025.07.01\t10:03\t-122.9838\t36.4358\r\n"
    "2025.07.01\t12:01:00\t40001\t1\tGood\t2025.07.01\t11:02\t-122.9866\t36.4375\r\n"
    "2025.07.01\t12:01:00\t40001\t2\tGood\t2025.07.01\t10:03\t-122.9838\t36.4358\r\n"
    "2025.07.01\t13:00:00\t40001\t1\tGood\t2025.07.01\t12:04\t-61.2041\t-12.8830\r\n"
    "2025.07.01\t13:00:00\t40001\t2\tGood\t2025.07.01\t11:02\t-122.9866\t36.4375\r\n";

// Each test gets its own folder with a reports folder in it. SetUp fills it with the caribou CSV
// under an appended name, the seal TSV under a unique name and two files that only look like
// reports, so every export of the folder starts from the same seven Good fixes of two PTTs.
class ExportSelection : public ::testing::Test {
protected:
    void SetUp() override {
        // The reports folder is made first, since the files below are written into it.
        std::filesystem::create_directory(Reports());
        WriteFile(Reports() / "12345.csv", kCaribou);
        WriteFile(Reports() / "40001_250701120000.tsv", kSeal);
        // Not named like reports: a folder export leaves them alone.
        WriteFile(Reports() / "notes.csv", "not, a, report\n");
        // This copy holds the caribou lines again; were it read, each caribou fix would be counted
        // twice, so 22:02 would show seen 6 instead of 3 and the expected counts would fail.
        WriteFile(Reports() / "12345.csv.bak", kCaribou);
    }
    std::filesystem::path Reports() const { return dir_ / "reports"; }

    // The Movebank rows written, without the header.
    std::vector<std::string> Rows(const std::vector<std::string>& options) {
        std::vector<std::string> args{"export"};
        args.insert(args.end(), options.begin(), options.end());
        args.push_back(Reports().string());
        // Options go between the command and the folder. With no -o the Movebank CSV comes on
        // standard output, which is what is split below.
        const auto run = RunTessel(args);
        // This is EXPECT rather than ASSERT, since gtest's ASSERT macros only work in functions
        // returning void; a failed run still returns whatever rows it printed.
        EXPECT_EQ(run.status, 0) << run.err;
        std::vector<std::string> rows;
        // start begins at the CR LF that ends the header, so the header is skipped. For H, CR LF,
        // R1, CR LF, R2, CR LF (11 bytes), start goes 1, 5, 9 and yields R1 and R2, then stops
        // because 9 + 2 is not below 11. A last row without CR LF is taken to the end, and the
        // npos end closes the loop.
        std::size_t start = run.out.find("\r\n");
        while (start != std::string::npos && start + 2 < run.out.size()) {
            const std::size_t end = run.out.find("\r\n", start + 2);
            rows.push_back(run.out.substr(start + 2, end - start - 2));
            start = end;
        }
        return rows;
    }

    TempDir dir_;
};

TEST_F(ExportSelection, TheFixesEachOptionLeaves) {
    struct Case {
        const char* legend;
        std::vector<std::string> options;
        std::vector<std::string> fixes;  // PTT, fix time, status, seen
    };
    // Expected rows are in output order. 22:02 and 23:00 were Good in both arrivals of A and in B,
    // so seen 3; 21:01 was Good only in A's second arrival, so 1. With --all, A's garbled copy
    // keeps its own row because its coordinates differ, while B's Bad copy has the same values and
    // joins the Good row as seen 2. The Unavailable fixes have no position and show in no case.
    const Case cases[] = {
        {"Good fixes",
         {},
         {"12345 06-30 21:01 Good 1", "12345 06-30 22:02 Good 3", "12345 06-30 23:00 Good 3",
          "12345 07-01 00:01 Good 1", "40001 07-01 10:03 Good 2", "40001 07-01 11:02 Good 3",
          "40001 07-01 12:04 Good 1"}},
        {"every status: the garbled fix apart, the bad copy counted with the good one",
         {"--all"},
         {"12345 06-30 21:01 Bad 1", "12345 06-30 21:01 Good 2", "12345 06-30 22:02 Good 3", "12345 06-30 23:00 Good 3",
          "12345 07-01 00:01 Good 1", "40001 07-01 10:03 Good 2", "40001 07-01 11:02 Good 3",
          "40001 07-01 12:04 Good 1"}},
        {"seen twice at least: no wrong-key fix",
         {"--min-seen", "2"},
         {"12345 06-30 22:02 Good 3", "12345 06-30 23:00 Good 3", "40001 07-01 10:03 Good 2",
          "40001 07-01 11:02 Good 3"}},
        {"one PTT",
         {"--ptt", "40001"},
         {"40001 07-01 10:03 Good 2", "40001 07-01 11:02 Good 3", "40001 07-01 12:04 Good 1"}},
        {"PTTs named twice, one without reports",
         {"--ptt", "40001", "--ptt", "54321"},
         {"40001 07-01 10:03 Good 2", "40001 07-01 11:02 Good 3", "40001 07-01 12:04 Good 1"}},
        {"a time range, its ends included",
         {"--from", "2025-06-30 22:02", "--to", "2025-07-01T10:03"},
         {"12345 06-30 22:02 Good 3", "12345 06-30 23:00 Good 3", "12345 07-01 00:01 Good 1",
          "40001 07-01 10:03 Good 2"}},
        {"a day",
         {"--to", "2025.06.30"},
         {"12345 06-30 21:01 Good 1", "12345 06-30 22:02 Good 3", "12345 06-30 23:00 Good 3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        const auto rows = Rows(c.options);
        std::vector<std::string> got;
        for (const auto& row : rows) {
            std::vector<std::string> f;
            std::size_t start = 0;
            // This is a plain split on every comma, which works because none of these rows has a
            // quoted field.
            for (std::size_t end = row.find(','); end != std::string::npos; end = row.find(',', start)) {
                f.push_back(row.substr(start, end - start));
                start = end + 1;
            }
            f.push_back(row.substr(start));
            // Without --deployments a row has ten fields: index 1 is the timestamp, 5 the PTT, 6
            // the status and 9 seen, as in the next test's header without its individual column.
            ASSERT_EQ(f.size(), 10u) << row;
            // substr(5, 11) of 2025-06-30 21:01:00.000 gives 06-30 21:01, the form of the expected
            // strings.
            got.push_back(f[5] + " " + f[1].substr(5, 11) + " " + f[6] + " " + f[9]);
        }
        EXPECT_EQ(got, c.fixes);
    }
}

TEST_F(ExportSelection, DeploymentsNameTheAnimals) {
    // Caribou F12 starts at 22:00, so the 21:01 fix before it keeps an empty animal. Seal 3 ends
    // at 11:00 and Seal 4 starts at 11:01, so the 10:03 fix belongs to Seal 3, and 11:02 and 12:04
    // belong to Seal 4. The name with a comma is quoted here and comes back quoted in the CSV.
    WriteFile(dir_ / "deployments.csv",
              "tag-local-identifier,individual-local-identifier,deploy-on-date,deploy-off-date\r\n"
              "12345,Caribou F12,2025-06-30 22:00:00.000,\r\n"
              "40001,Seal 3,2025-06-01 00:00:00.000,2025-07-01 11:00:00.000\r\n"
              "40001,\"Seal 4, pup of 3\",2025-07-01 11:01:00.000,\r\n");
    const auto deployments = (dir_ / "deployments.csv").string();
    const auto run = RunTessel({"export", "--deployments", deployments, Reports().string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "event-id,timestamp,location-long,location-lat,sensor-type,tag-local-identifier,"
              "individual-local-identifier,status,first-transmission,last-transmission,seen\r\n"
              "1,2025-06-30 21:01:00.000,-147.5142,65.2311,gps,12345,,Good,2025-07-01 00:01:30.000,"
              "2025-07-01 00:01:30.000,1\r\n"
              "2,2025-06-30 22:02:00.000,-147.5182,65.2340,gps,12345,Caribou F12,Good,2025-07-01 00:00:00.000,"
              "2025-07-01 01:00:00.000,3\r\n"
              "3,2025-06-30 23:00:00.000,-147.5217,65.2380,gps,12345,Caribou F12,Good,2025-07-01 00:00:00.000,"
              "2025-07-01 01:00:00.000,3\r\n"
              "4,2025-07-01 00:01:00.000,-147.5150,65.2286,gps,12345,Caribou F12,Good,2025-07-01 01:00:00.000,"
              "2025-07-01 01:00:00.000,1\r\n"
              "5,2025-07-01 10:03:00.000,-122.9838,36.4358,gps,40001,Seal 3,Good,2025-07-01 12:00:00.000,"
              "2025-07-01 12:01:00.000,2\r\n"
              "6,2025-07-01 11:02:00.000,-122.9866,36.4375,gps,40001,\"Seal 4, pup of 3\",Good,"
              "2025-07-01 12:00:00.000,2025-07-01 13:00:00.000,3\r\n"
              "7,2025-07-01 12:04:00.000,-61.2041,-12.8830,gps,40001,\"Seal 4, pup of 3\",Good,"
              "2025-07-01 13:00:00.000,2025-07-01 13:00:00.000,1\r\n");
    // The four tracks are PTT 12345 without an animal, Caribou F12, Seal 3 and Seal 4; the one fix
    // outside every deployment is the caribou's 21:01.
    EXPECT_NE(run.err.find("7 fixes of 4 tracks exported"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("1 fix outside every deployment"), std::string::npos) << run.err;

    // The GIS targets: the animal on each fix and a track per animal.
    const auto gpkg = dir_ / "animals.gpkg";
    // Layer 0 holds the fixes and layer 1 the tracks. Only Caribou F12 (three fixes) and Seal 4
    // (two) get a line, so Caribou comes first.
    ASSERT_EQ(RunTessel({"export", "--deployments", deployments, "-o", gpkg.string(), Reports().string()}).status, 0);
    const auto layers = ReadExport(gpkg);
    ASSERT_EQ(layers.size(), 2u);
    ASSERT_EQ(layers[1].features.size(), 2u);  // a track of a single fix has no line
    EXPECT_EQ(layers[1].features[0].fields.at("individual"), "Caribou F12");
    // Fix 6, at 11:02, carries the animal name without the CSV quotes.
    EXPECT_EQ(layers[0].features[5].fields.at("individual"), "Seal 4, pup of 3");
    const auto kml = dir_ / "animals.kml";
    // KML keeps a folder for each of the four tracks, the single-fix ones too, named by the PTT
    // and then the animal when there is one.
    ASSERT_EQ(RunTessel({"export", "--deployments", deployments, "-o", kml.string(), Reports().string()}).status, 0);
    std::vector<std::string> folders;
    for (const auto& layer : ReadExport(kml)) folders.push_back(layer.name);
    EXPECT_EQ(folders, (std::vector<std::string>{"PTT 12345", "PTT 12345 Caribou F12", "PTT 40001 Seal 3",
                                                 "PTT 40001 Seal 4, pup of 3"}));
}

}  // namespace
}  // namespace tessel::exports::test
