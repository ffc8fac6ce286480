// The module of the GIS writers: found in the build tree, and a missing or foreign file said
// plainly instead of a crash.

#include "core/export/gis_module.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/temp_dir.h"

namespace tessel::exports {
namespace {

TEST(GisModule, TheBuiltModuleGivesEveryWriter) {
    const GisModule module(GisModule::DefaultCandidates());
    ASSERT_NE(module.Writers(), nullptr) << module.Problem();
    EXPECT_NE(module.Writers()->geoJson, nullptr);
    EXPECT_NE(module.Writers()->gpx, nullptr);
    EXPECT_NE(module.Writers()->kml, nullptr);
    EXPECT_NE(module.Writers()->geoPackage, nullptr);
}

TEST(GisModule, MissingOrForeignFilesAreSaid) {
    test::TempDir dir;
    const auto missing = dir.Path() / "lib" / "tessel-gis.so";
    const auto text = dir.Path() / "text.so";
    std::ofstream(text) << "not a library\n";

    const GisModule none({missing});
    EXPECT_EQ(none.Writers(), nullptr);
    EXPECT_EQ(none.Problem(), "the GIS writers are not installed (looked for " + missing.string() + ")");

    const GisModule foreign({missing, text});
    EXPECT_EQ(foreign.Writers(), nullptr);
    EXPECT_NE(foreign.Problem().find("text.so"), std::string::npos) << foreign.Problem();
}

}  // namespace
}  // namespace tessel::exports
