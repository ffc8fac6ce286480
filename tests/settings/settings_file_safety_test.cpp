// A settings file that cannot be read is refused, never taken for an empty one and never
// overwritten; reading it never blocks and never takes more than its bound; a settings file that
// is a link is written through to its target.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "core/registry/settings_store.h"
#include "support/file_snapshot.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"

namespace tessel {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::Snapshot;
using test::TempDir;
using test::WriteFile;

// One Misc key and one PTTProperties key. A successful read of this file gives splash=Off keys=1,
// while a refused read falls back to splash=On keys=0.
constexpr const char* kGood = "[Misc]\nSplash=Off\n[PTTProperties]\nPTT1=USER,Yes,1,0000000,10,hours,0,0\n";

// What a store makes of the file: its read problem, a value, and what each kind of write says.
std::string Verdict(const SettingsStore& store) {
    // For kGood read without trouble this gives "problem=none splash=Off keys=1". The "On" default
    // shows only when Splash could not be read.
    return "problem=" + store.ReadProblem().value_or("none") + " splash=" + store.ReadString("Misc", "Splash", "On") +
           " keys=" + std::to_string(store.KeyNames("PTTProperties").size());
}

std::string Writes(SettingsStore& store) {
    std::string text;
    // A braced list evaluates its elements left to right, so the three writes run in the order
    // listed.
    const bool results[] = {store.WriteString("Misc", "Splash", "On"), store.DeleteKey("PTTProperties", "PTT1"),
                            store.ReplaceSection("PTTProperties", {{"PTT2", "USER,Yes,2,0000000,1,hours,0,0"}})};
    // WriteProblem is read after all three writes, so each refused entry shows the problem the
    // store holds once the last write is done.
    for (const bool ok : results) text += ok ? " written" : " refused(" + store.WriteProblem().value_or("?") + ")";
    return text;
}

TEST(SettingsFileSafety, WhatCannotBeReadIsRefusedWithItsReason) {
    struct Case {
        const char* legend;
        std::function<void(const fs::path& file)> make;  // puts something at `file`
        std::string problem;
    };
    // kGood plus kMaxFileBytes bytes of ';', so the file is over the bound by the length of kGood.
    const std::string big = std::string(kGood) + std::string(SettingsStore::kMaxFileBytes, ';');
    const Case cases[] = {
        {"a folder",
         [](const fs::path& f) {
             fs::create_directory(f);
             WriteFile(f / "x", "kept");
         },
         "Is a directory"},
        {"a FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0666), 0); }, "not a regular file (a FIFO)"},
        {"a link to a character device", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
         "not a regular file (a character device)"},
        {"over 64 MiB", [&](const fs::path& f) { WriteFile(f, big); }, "larger than 64 MiB"},
        {"no read permission",
         [](const fs::path& f) {
             WriteFile(f, kGood);
             ::chmod(f.c_str(), 0200);
         },
         "Permission denied"},
        {"in a folder that cannot be searched",
         [](const fs::path& f) {
             // The folder gets mode 0600, which lacks search permission, so the link's relative
             // target locked/Tessel.ini cannot be reached by the unprivileged user.
             fs::create_directory(f.parent_path() / "locked");
             WriteFile(f.parent_path() / "locked" / "Tessel.ini", kGood);
             ::chmod((f.parent_path() / "locked").c_str(), 0600);
             fs::create_symlink("locked/Tessel.ini", f);
         },
         "Permission denied"},
        {"a loop of links",
         [](const fs::path& f) {
             // Tessel.ini points to other and other points back to Tessel.ini, so opening either
             // ends in a loop error.
             fs::create_symlink("other", f);
             fs::create_symlink("Tessel.ini", f.parent_path() / "other");
         },
         "Too many levels of symbolic links"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        TempDir dir;
        ::chmod(dir.Path().c_str(), 0777);  // the other user may write here: only the file itself stops it
        const fs::path file = dir / "Tessel.ini";
        // The case builds its object as the test's own user, before the child starts.
        c.make(file);
        const std::string before = Snapshot(dir.Path());
        // The store is built and used in the child, so its reads and writes run with the
        // unprivileged user's permissions. A read that blocked would end in a killed child and an
        // empty result.
        const auto verdict = test::RunUnprivileged([&] {
            SettingsStore store(file);
            return Verdict(store) + Writes(store);
        });
        ASSERT_TRUE(verdict.has_value()) << "the child hung or died";
        const std::string refused = " refused(the file cannot be read (" + c.problem + "))";
        // Each read problem gives the defaults and the same refusal for all three writes, whose
        // text wraps the read problem.
        EXPECT_EQ(*verdict, "problem=" + c.problem + " splash=On keys=0" + refused + refused + refused);
        // An unchanged folder shows that no write replaced the folder, the FIFO, the link or the
        // file with a fresh one.
        EXPECT_EQ(Snapshot(dir.Path()), before);
    }
}

// The store first reads kGood, then the child spoils the file and asks again. The new read problem
// is reported, yet the values from the last good read stay and every write is refused.
TEST(SettingsFileSafety, AFileThatTurnsUnreadableKeepsItsValuesAndIsNeverOverwritten) {
    struct Case {
        const char* legend;
        std::function<void(const fs::path& file)> spoil;  // run as the other user
        std::string problem;
    };
    const Case cases[] = {
        {"its read permission taken", [](const fs::path& f) { ::chmod(f.c_str(), 0200); }, "Permission denied"},
        {"replaced by a folder",
         [](const fs::path& f) {
             fs::rename(f, f.parent_path() / "old.ini");
             fs::create_directory(f);
         },
         "Is a directory"},
        {"replaced by a FIFO",
         [](const fs::path& f) {
             fs::rename(f, f.parent_path() / "old.ini");
             ::mkfifo(f.c_str(), 0666);
         },
         "not a regular file (a FIFO)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        TempDir dir;
        const fs::path file = dir / "Tessel.ini";
        WriteFile(file, kGood);
        // The folder and the file go to the unprivileged user so the child may chmod the file and
        // rename or create entries in the folder.
        test::GiveToUnprivileged(dir.Path());
        test::GiveToUnprivileged(file);
        std::string after;
        const auto verdict = test::RunUnprivileged([&] {
            SettingsStore store(file);
            const std::string first = Verdict(store);
            c.spoil(file);
            return first + " | " + Verdict(store) + Writes(store);
        });
        ASSERT_TRUE(verdict.has_value()) << "the child hung or died";
        const std::string refused = " refused(the file cannot be read (" + c.problem + "))";
        EXPECT_EQ(*verdict, "problem=none splash=Off keys=1 | problem=" + c.problem + " splash=Off keys=1" + refused +
                                refused + refused);
        ::chmod(file.c_str(), 0644);
        // After a rename the original survives as old.ini. Either way it must still hold kGood
        // byte for byte.
        EXPECT_EQ(fs::is_regular_file(file) ? ReadFile(file) : ReadFile(dir / "old.ini"), kGood);
    }
}

TEST(SettingsFileSafety, ReadingIsBoundedInSize) {
    TempDir dir;
    const fs::path file = dir / "Tessel.ini";
    // "[Misc]\nSplash=Off\n;" is 19 bytes. The padding brings the file to exactly kMaxFileBytes,
    // and the ';' turns the padding into one comment line.
    std::string text = "[Misc]\nSplash=Off\n;";
    text += std::string(SettingsStore::kMaxFileBytes - text.size(), 'x');
    WriteFile(file, text);
    SettingsStore store(file);
    EXPECT_EQ(store.ReadProblem(), std::nullopt);
    EXPECT_EQ(store.ReadString("Misc", "Splash", "On"), "Off");

    // A write that would take the file past the bound is refused and leaves it as it was.
    EXPECT_FALSE(store.WriteString("Misc", "Big", "y"));
    EXPECT_EQ(store.WriteProblem(), "the settings would be larger than 64 MiB");
    EXPECT_EQ(ReadFile(file), text);

    // One byte more than the bound: the next read call sees the changed file and reports it.
    WriteFile(file, text + "\n");
    EXPECT_EQ(store.ReadProblem(), "larger than 64 MiB");
    EXPECT_EQ(store.ReadString("Misc", "Splash", "On"), "Off");  // what was read last stands
}

TEST(SettingsFileSafety, ALinkIsWrittenThroughToItsTarget) {
    struct Case {
        const char* legend;
        const char* link;    // relative to the folder
        const char* points;  // what the link holds
        const char* target;  // the file written, relative to the folder
    };
    const Case cases[] = {
        {"a relative link", "conf/Tessel.ini", "../real/Tessel.ini", "real/Tessel.ini"},
        {"a link to a link", "conf/Tessel.ini", "Hop.ini", "real/Tessel.ini"},
        {"a dangling link", "conf/Tessel.ini", "../new/sub/Tessel.ini", "new/sub/Tessel.ini"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        TempDir dir;
        fs::create_directories(dir / "conf");
        fs::create_directories(dir / "real");
        WriteFile(dir / "real" / "Tessel.ini", kGood);
        ::chmod((dir / "real" / "Tessel.ini").c_str(), 0640);
        // Hop.ini sits in conf, so its target ../real/Tessel.ini resolves to the same real file
        // the first case links to.
        fs::create_symlink("../real/Tessel.ini", dir / "conf" / "Hop.ini");
        fs::create_symlink(c.points, dir / c.link);
        const bool existed = fs::exists(dir / c.target);

        SettingsStore store(dir / c.link);
        ASSERT_TRUE(store.WriteString("Misc", "Splash", "On")) << store.WriteProblem().value_or("");
        // The link must remain a link with its old text, not be replaced by a regular file.
        EXPECT_EQ(fs::read_symlink(dir / c.link), fs::path(c.points));
        EXPECT_EQ(ReadFile(dir / c.target),
                  existed ? "[Misc]\nSplash=On\n[PTTProperties]\nPTT1=USER,Yes,1,0000000,10,hours,0,0\n"
                          : "[Misc]\nSplash=On\n");
        // An existing target keeps its 0640 mode; a new one is expected at 0644.
        EXPECT_EQ(fs::status(dir / c.target).permissions(), existed ? fs::perms(0640) : fs::perms(0644));
        EXPECT_EQ(store.ReadString("Misc", "Splash", ""), "On");
        // No temporary file is left anywhere.
        std::size_t files = 0;
        // Links are skipped and only regular files are counted. The count is real/Tessel.ini plus,
        // in the dangling case, new/sub/Tessel.ini; any leftover temporary file would raise it.
        for (const auto& e : fs::recursive_directory_iterator(dir.Path())) {
            files += !e.is_symlink() && e.is_regular_file();
        }
        EXPECT_EQ(files, std::string(c.target) == "real/Tessel.ini" ? 1u : 2u);
    }
}

}  // namespace
}  // namespace tessel
