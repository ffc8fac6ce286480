// The desktop entry and the AppStream metadata pass the validators that distributions run, and
// the metadata names the programs and the release that the package carries.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "install_paths.h"
#include "support/temp_dir.h"
#include "support/tessel_process.h"

namespace tessel::test {
namespace {

// The metadata is read from the installed share folder, the desktop entry from the source tree.
const std::filesystem::path kMetainfo = kShare / "metainfo/io.github.tessel.Tessel.metainfo.xml";
const std::filesystem::path kDesktopEntry = kSourceRoot / "src/gui/resources/tessel.desktop";

TEST(DesktopEntry, PassesDesktopFileValidate) {
    const auto validate = OnPath("desktop-file-validate");
    if (validate.empty()) GTEST_SKIP() << "desktop-file-utils is not installed here";
    const CliRun run = RunProgram(validate.string(), {kDesktopEntry.string()});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    // Any output at all fails, even when the status is 0.
    EXPECT_EQ(run.out, "");  // hints and warnings too
}

TEST(AppStreamMetadata, PassesAppstreamcliValidate) {
    const auto appstreamcli = OnPath("appstreamcli");
    if (appstreamcli.empty()) GTEST_SKIP() << "appstream is not installed here";
    const CliRun run = RunProgram(appstreamcli.string(), {"validate", "--no-net", "--no-color", kMetainfo.string()});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    // Any "W:" line in the validator's output fails, because the status alone lets warnings pass.
    EXPECT_EQ(run.out.find("W:"), std::string::npos) << run.out;
}

TEST(AppStreamMetadata, NamesTheDesktopEntryTheProgramsAndThisRelease) {
    const std::string metainfo = ReadFile(kMetainfo);
    // The launchable must name the desktop entry's file name exactly.
    EXPECT_NE(metainfo.find("<launchable type=\"desktop-id\">" + kDesktopEntry.filename().string() + "</launchable>"),
              std::string::npos);
    for (const char* program : {"tessel", "tessel-gui"}) {
        EXPECT_NE(metainfo.find(std::string("<binary>") + program + "</binary>"), std::string::npos) << program;
    }
    // The program shows major, minor and build of the version: 1.0.0.1 reads "Tessel 1.00.0001".
    const auto release = metainfo.find("<release version=\"");
    ASSERT_NE(release, std::string::npos);
    // Only the first "<release version=" in the file is read, and sscanf must find all four
    // numbers.
    const auto begin = release + std::string("<release version=\"").size();
    int major = 0, minor = 0, patch = 0, build = 0;
    ASSERT_EQ(std::sscanf(metainfo.c_str() + begin, "%d.%d.%d.%d", &major, &minor, &patch, &build), 4);
    char shown[64];
    std::snprintf(shown, sizeof shown, "Tessel %d.%02d.%04d\n", major, minor, build);
    const CliRun run = RunTessel({"--version"});
    EXPECT_EQ(run.out, shown) << "the newest release in the metadata is not the program's version";
}

}  // namespace
}  // namespace tessel::test
