// A KML export that would not fit in the free memory is refused before GDAL starts on it.

#include "gis/kml_memory.h"

#include <gtest/gtest.h>

namespace tessel::exports {
namespace {

// Only a MemAvailable key at the start of a line, given in kB, is read, and it is scaled by 1024,
// so 1 kB gives 1024. Another unit, a longer key, a non-number or no key at all gives nullopt.
TEST(KmlMemory, MemAvailableIsReadFromMeminfo) {
    const struct {
        const char* legend;
        const char* text;
        std::optional<std::uint64_t> bytes;
    } cases[] = {
        {"kernel layout", "MemTotal:       24683612 kB\nMemFree:        23221860 kB\nMemAvailable:   24122416 kB\n",
         std::uint64_t{24122416} * 1024},
        {"first line", "MemAvailable: 1 kB", 1024},
        {"missing", "MemTotal:       24683612 kB\nMemFree:        23221860 kB\n", std::nullopt},
        {"not a number", "MemAvailable:   lots kB\n", std::nullopt},
        {"another unit", "MemAvailable:   24122416 MB\n", std::nullopt},
        {"a key that only ends alike", "XMemAvailable: 5 kB\n", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        EXPECT_EQ(MemAvailableBytes(c.text), c.bytes);
    }
    // This machine's own file is read.
    EXPECT_TRUE(MemAvailableBytes().has_value());
}

// The limit is inclusive: 1000 fixes with exactly 1000 * kKmlBytesPerFix free pass, and with the
// free memory unknown the export is tried. The message's GB are 10^9 bytes, as 8 * 1000^3 prints
// 8.0 GB.
TEST(KmlMemory, AnExportLargerThanTheFreeMemoryIsRefusedWithWhatToDoInstead) {
    EXPECT_EQ(KmlMemoryProblem(1000, std::uint64_t{1} << 30), std::nullopt);
    EXPECT_EQ(KmlMemoryProblem(1652566, std::nullopt), std::nullopt);  // nothing known: tried
    EXPECT_EQ(KmlMemoryProblem(1000, 1000 * kKmlBytesPerFix), std::nullopt);
    EXPECT_EQ(KmlMemoryProblem(1652566, std::uint64_t{8} * 1000 * 1000 * 1000),
              "a KML of 1652566 fixes needs about 10.2 GB of memory while it is written, and 8.0 GB is free; "
              "export fewer fixes (--ptt, --from, --to, --min-seen) or to GeoPackage");
}

}  // namespace
}  // namespace tessel::exports
