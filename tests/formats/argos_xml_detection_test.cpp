/*
 * Checks that LooksLikeArgosXml accepts bytes only when the root element is named exactly data and
 * its first child element is named exactly program, whatever declaration, byte-order mark,
 * comments, processing instructions, document type or attributes come before. Text before the
 * root, another root or child name, an empty root, a prefix cut before program, and the other
 * sample formats are refused.
 */
#include "core/formats/argos_xml_detection.h"

#include <gtest/gtest.h>

#include <string>

#include "formats/reader_test_support.h"

namespace tessel {
namespace {

// A quoted '>' in an attribute, in a comment or in the internal subset must not be taken as a
// tag's end, and names are compared whole, so database and programs are refused.
TEST(LooksLikeArgosXml, TheDataProgramStructureWhateverComesBefore) {
    struct Case {
        const char* legend;
        std::string bytes;
        bool argos;
    };
    const Case cases[] = {
        {"bare", "<data><program>", true},
        {"declaration and attributes",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<data version=\"1.0\">\n  <program>", true},
        {"byte-order mark", "\xEF\xBB\xBF<?xml version=\"1.0\"?><data version=\"1.0\"><program>", true},
        {"comments, blanks and instructions", "\r\n <!-- getXml -->\t<?app x?>\n<data>\n<!-- a > b -->\n<program>",
         true},
        {"document type with an internal subset",
         "<!DOCTYPE data [ <!ELEMENT data ANY> <!ATTLIST data version CDATA '1>0'> ]><data><program>", true},
        {"a '>' in an attribute", "<data note='a>b' version=\"2\"><program>", true},
        {"the program's attributes and content", "<data><program id=\"1\"><programNumber>9621</programNumber>", true},
        {"an empty data element", "<?xml version=\"1.0\"?><data version=\"1.0\"/>", false},
        {"another first child", "<data version=\"1.0\"><errors><error>no data</error></errors></data>", false},
        {"another root", "<?xml version=\"1.0\"?><kml><Document>", false},
        {"a longer root name", "<database><program>", false},
        {"a longer child name", "<data><programs>", false},
        {"text before the root", "argos\n<data><program>", false},
        {"cut before the program", "<?xml version=\"1.0\"?>\n<data version=\"1.0\">\n  ", false},
        {"cut in a comment", "<!-- getXml output", false},
        {"empty", "", false},
        {"a DS listing", "09621 12345  32  4 B 2009-07-06 06:40:12  45.503  -73.587  0.000 401.677836\n", false},
    };
    for (const auto& c : cases) EXPECT_EQ(LooksLikeArgosXml(c.bytes), c.argos) << c.legend;
}

// Of the sample files only the XML one is accepted; the five others are all refused.
TEST(LooksLikeArgosXml, SampleFiles) {
    EXPECT_TRUE(LooksLikeArgosXml(test::ReadFile(test::DataFile("argos_xml_ds_decimal.xml"))));
    for (const char* name : {"ds_decimal.txt", "ds_hex.txt", "koru400.txt", "koru_b.upl", "lut.dt1"}) {
        EXPECT_FALSE(LooksLikeArgosXml(test::ReadFile(test::DataFile(name)))) << name;
    }
}

}  // namespace
}  // namespace tessel
