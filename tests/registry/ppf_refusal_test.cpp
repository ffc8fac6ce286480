// PTT parameter files that cannot be read: the registry never waits on one (a FIFO, a device),
// leaves the PTT out with a warning that names its key, the file and the reason, loads the others
// and leaves the settings file as it was.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "core/registry/ptt_registry.h"
#include "core/registry/settings_store.h"
#include "ppf_builder.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"

namespace tessel {
namespace {

namespace fs = std::filesystem;

// Each case puts one unreadable parameter file beside a readable one. Loading must warn once for
// the bad entry, naming its key, path and reason, and must still return the other two PTTs in
// their order.
TEST(PpfRefusal, AParameterFileThatCannotBeReadIsLeftOutWithItsReason) {
    struct Case {
        const char* legend;
        std::function<fs::path(const fs::path& dir)> make;
        std::string reason;
    };
    const Case cases[] = {
        {"a FIFO",
         [](const fs::path& d) {
             ::mkfifo((d / "b.ppf").c_str(), 0666);
             return d / "b.ppf";
         },
         "not a regular file (a FIFO)"},
        {"a character device", [](const fs::path&) { return fs::path("/dev/zero"); },
         "not a regular file (a character device)"},
        {"a folder",
         [](const fs::path& d) {
             fs::create_directory(d / "b.ppf");
             return d / "b.ppf";
         },
         "Is a directory"},
        {"without read permission",
         [](const fs::path& d) {
             // The file holds a readable PTT ID and is then made write-only (0200), so the missing
             // read permission is the only fault.
             test::WriteFile(d / "b.ppf", test::PpfBuilder().Text(ppf::kPttIdOffset, "41000").Bytes());
             ::chmod((d / "b.ppf").c_str(), 0200);
             return d / "b.ppf";
         },
         "Permission denied"},
        {"missing", [](const fs::path& d) { return d / "none.ppf"; }, "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        test::TempDir dir;
        ::chmod(dir.Path().c_str(), 0755);
        test::WriteFile(dir / "a.ppf", test::PpfBuilder().Text(ppf::kPttIdOffset, "40000").Bytes());
        const fs::path bad = c.make(dir.Path());
        // PTT41000 carries a start time of 12 after its path, and a manual PTT1 follows it. The
        // expected listing, 40000 then 1, shows that only the bad key is left out.
        const std::string settingsText = "[PTTProperties]\nPTT40000=" + (dir / "a.ppf").string() +
                                         ",Yes\nPTT41000=" + bad.string() + ",Yes,12\nPTT1=USER,Yes,1,0,10,hours\n";
        test::WriteFile(dir / "Tessel.ini", settingsText);
        // The load runs through RunUnprivileged. The next assertion reads an empty result as a
        // load that hung or died, so a blocking open fails the test instead of stalling it.
        const auto result = test::RunUnprivileged([&] {
            SettingsStore settings(dir / "Tessel.ini");
            std::string text;
            const PttRegistry registry(settings, [&](std::string_view w) { text += std::string(w) + "\n"; });
            for (std::size_t i = 0; i < registry.Count(); ++i) text += std::to_string(registry.PttIdAt(i)) + " ";
            return text;
        });
        ASSERT_TRUE(result.has_value()) << "the load hung or died";
        EXPECT_EQ(*result, "PTT41000 (PTTProperties): cannot read parameter file " + bad.string() + ": " + c.reason +
                               "; the PTT is left out.\n40000 1 ");
        // The settings file must match byte for byte, because loading never rewrites it, even when
        // an entry is refused.
        EXPECT_EQ(test::ReadFile(dir / "Tessel.ini"), settingsText);
    }
}

}  // namespace
}  // namespace tessel
