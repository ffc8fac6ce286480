/*
 * Tests the CSV reading that deployment lists rest on, then deployment lists themselves, checked
 * both by lookups and by their error messages. CsvField quotes a field only when it holds a comma,
 * a quote or a line break, and doubles any quotes inside it. ParseCsv gives each record the line
 * it starts on, or a problem naming a line. Deployments::Parse builds on that parsing and either
 * gives a lookup from PTT and time to an individual, or leaves deployments empty and says why.
 */
#include "core/export/deployments.h"

#include <gtest/gtest.h>

#include "core/export/csv_text.h"

namespace tessel::exports {
namespace {

TEST(ExportCsvText, QuotesOnlyWhatNeedsIt) {
    EXPECT_EQ(CsvField("Caribou F12"), "Caribou F12");
    EXPECT_EQ(CsvField("Smith, J."), "\"Smith, J.\"");
    EXPECT_EQ(CsvField("the \"old\" one"), "\"the \"\"old\"\" one\"");
    EXPECT_EQ(CsvField("two\nlines"), "\"two\nlines\"");
}

TEST(ExportCsvText, ReadsRecordsBackWithTheirLines) {
    const CsvTable table = ParseCsv(
        "\xEF\xBB\xBF"
        "a,b\r\n\r\n\"x, \"\"y\"\"\",\"two\nlines\"\n,last");
    ASSERT_FALSE(table.problem);
    ASSERT_EQ(table.records.size(), 3u);
    EXPECT_EQ(table.records[0].fields, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(table.records[1].line, 3u);
    EXPECT_EQ(table.records[1].fields, (std::vector<std::string>{"x, \"y\"", "two\nlines"}));
    EXPECT_EQ(table.records[2].line, 5u);
    EXPECT_EQ(table.records[2].fields, (std::vector<std::string>{"", "last"}));
    // Problems name the line where the record starts.
    EXPECT_EQ(ParseCsv("a,\"open").problem, "line 1: a quote is not closed");
    EXPECT_EQ(ParseCsv("a\n\"b\"c").problem, "line 2: text after a closing quote");
}

constexpr std::int64_t kJuly1 = 1751328000;  // 2025-07-01 00:00:00

// Tag 12345 is worn by two animals in turn. The first deployment is bounded by a time on both
// ends. The second gives only a date and no off time, so it stays open. The wolf has neither time,
// so any time of tag 23456 is his.
TEST(ExportDeployments, ATagReusedOnSeveralAnimals) {
    const auto read = Deployments::Parse(
        "animal-taxon,individual-local-identifier,tag-local-identifier,deploy-on-date,deploy-off-date\r\n"
        "Rangifer tarandus,Caribou F12,12345,2025-06-01 00:00:00.000,2025-07-01 12:00:00.000\r\n"
        "Rangifer tarandus,\"Caribou M3, the old one\",12345,2025-07-02,\r\n"
        "Canis lupus,Wolf 7,23456,,\r\n");
    // The message is streamed so a failed parse shows its problem.
    ASSERT_TRUE(read.deployments) << read.problem;
    const Deployments& d = *read.deployments;
    EXPECT_EQ(d.Size(), 3u);
    struct Case {
        std::uint32_t ptt;
        std::int64_t time;
        // The individual the lookup should return, compared by text.
        const char* individual;  // nullptr: none
    };
    const Case cases[] = {
        {12345, kJuly1 - 31 * 86400, nullptr},  // before the first deployment
        {12345, kJuly1 - 30 * 86400, "Caribou F12"},
        {12345, kJuly1 + 12 * 3600, "Caribou F12"},  // the last second counts
        {12345, kJuly1 + 12 * 3600 + 1, nullptr},    // between the animals
        {12345, kJuly1 + 86400, "Caribou M3, the old one"},
        {12345, kJuly1 + 400 * 86400, "Caribou M3, the old one"},  // open-ended
        {23456, 0, "Wolf 7"},
        {54321, kJuly1, nullptr},  // a tag nobody carried
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.ptt) + " at " + std::to_string(c.time));
        // IndividualOf returns a pointer rather than a copy, and null when no deployment of that
        // tag covers the time.
        const std::string* individual = d.IndividualOf(c.ptt, c.time);
        if (c.individual == nullptr) {
            EXPECT_EQ(individual, nullptr);
        } else {
            ASSERT_NE(individual, nullptr);
            EXPECT_EQ(*individual, c.individual);
        }
    }
}

TEST(ExportDeployments, SaysWhatIsWrong) {
    // The columns come in another order than in the test above and there is no animal-taxon
    // column, so columns are found by their header names.
    const std::string header = "tag-local-identifier,individual-local-identifier,deploy-on-date,deploy-off-date\n";
    struct Case {
        std::string text;
        std::string problem;
    };
    // The first F12 deployment is open from the start of its on-date, and the M3 deployment ends
    // after that time, so they overlap. The message names both lines in file order.
    const Case cases[] = {
        {"", "no header row"},
        {"tag-local-identifier,animal\n12345,F12\n", "no column individual-local-identifier"},
        {header + "12345,F12,2025-07-01,\n12345,M3,2025-06-30,2025-07-01\n",
         "lines 2 and 3: deployments of tag 12345 overlap"},
        {header + "x12345,F12,,\n", "line 2: tag \"x12345\" is not a PTT ID"},
        {header + "12345,,,\n", "line 2: no individual-local-identifier"},
        {header + "12345,F12,July,\n", "line 2: deploy-on-date \"July\" is not a time"},
        {header + "12345,F12,2025-07-02,2025-07-01\n", "line 2: deployed off before on"},
        {header + "12345,\"F12\n", "line 2: a quote is not closed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto read = Deployments::Parse(c.text);
        // On any problem no deployments are given at all, not a partial list.
        EXPECT_FALSE(read.deployments);
        EXPECT_EQ(read.problem, c.problem);
    }
}

}  // namespace
}  // namespace tessel::exports
