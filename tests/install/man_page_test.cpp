// The man pages cannot fall behind the programs: every command and every option that `tessel`
// and `tessel-gui` print in their --help stands in the page, each command's options in that
// command's subsection; the pages have the sections a man page is expected to have, and groff
// renders them without a warning.

#include "man_page.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "install_paths.h"
#include "program_help.h"
#include "support/tessel_process.h"

namespace tessel::test {
namespace {

// Parsed once on first use and shared by every test here.
const ManPage& TesselPage() {
    static const ManPage page(kShare / "man/tessel.1");
    return page;
}

TEST(TesselManPage, HasASubsectionForEveryCommandWithItsOptions) {
    const auto commands = TesselCommands();
    ASSERT_GT(commands.size(), 7U);  // the program and its commands
    for (const CommandHelp& command : commands) {
        // The entry with no words is the program itself. Every other command is looked for in the
        // subsection "tessel <first word>", so "ptt add" must be in "tessel ptt" and must name
        // "add" there.
        if (command.words.empty()) continue;
        const std::string title = "tessel " + command.words.front();
        const std::string text = TesselPage().Subsection(title);
        ASSERT_FALSE(text.empty()) << "no subsection \"" << title << "\" in tessel.1";
        if (command.words.size() > 1) {
            EXPECT_TRUE(NamesOption(text, command.words.back()))
                << "\"" << Joined(command.words) << "\" is not in subsection \"" << title << "\"";
        }
        for (const std::string& option : command.help.options) {
            if (option == "-h" || option == "--help") continue;  // every command has them: said once
            EXPECT_TRUE(NamesOption(text, option))
                << "tessel " << Joined(command.words) << " " << option << " is not in subsection \"" << title << "\"";
            // An option with fixed values must also name each value as a word in the subsection.
            const auto choices = command.help.choices.find(option);
            if (choices == command.help.choices.end()) continue;
            for (const std::string& value : choices->second) {
                EXPECT_TRUE(NamesOption(text, value)) << "value " << value << " of tessel " << Joined(command.words)
                                                      << " " << option << " is not in its subsection";
            }
        }
    }
}

TEST(TesselManPage, NamesTheProgramsOwnOptionsAndEveryCommandInTheSynopsis) {
    const auto commands = TesselCommands();
    ASSERT_FALSE(commands.empty());
    // front() is the program itself, because TesselCommands handles the empty path first.
    for (const std::string& option : commands.front().help.options) {
        EXPECT_TRUE(NamesOption(TesselPage().Text(), option)) << option;
    }
    const ManPage& page = TesselPage();
    std::string synopsis = page.Text();
    // The synopsis is the text from the first "SYNOPSIS" up to the first "DESCRIPTION" that
    // follows it.
    synopsis = synopsis.substr(synopsis.find("SYNOPSIS"), synopsis.find("DESCRIPTION") - synopsis.find("SYNOPSIS"));
    for (const std::string& command : commands.front().help.commands) {
        EXPECT_TRUE(NamesOption(synopsis, command)) << command << " is not in the synopsis";
    }
}

TEST(TesselGuiManPage, NamesEveryOptionOfItsHelp) {
#ifndef TESSEL_GUI_PATH
    GTEST_SKIP() << "the desktop program is not built here";
#else
    const CliRun run =
        RunProgram(TESSEL_GUI_PATH, {"--help"}, {"QT_QPA_PLATFORM=offscreen", "ASAN_OPTIONS=detect_leaks=0"});
    ASSERT_EQ(run.status, 0) << run.err;
    const ProgramHelp help = ParseHelp(run.out);
    // More than three options must be parsed before the page is checked against them.
    ASSERT_GT(help.options.size(), 3U) << run.out;
    const ManPage page(kShare / "man/tessel-gui.1");
    for (const std::string& option : help.options) {
        EXPECT_TRUE(NamesOption(page.Text(), option)) << "tessel-gui " << option << " is not in tessel-gui.1";
    }
#endif
}

TEST(ManPages, HaveTheSectionsOfAManPage) {
    struct Case {
        const char* page;
        std::vector<std::string> sections;
    };
    const std::vector<std::string> common = {"NAME",        "SYNOPSIS", "DESCRIPTION", "OPTIONS",
                                             "EXIT STATUS", "FILES",    "EXAMPLES",    "SEE ALSO"};
    std::vector<std::string> withCommands = common;
    withCommands.push_back("COMMANDS");
    // tessel.1 must also have COMMANDS; tessel-gui.1 needs only the common sections.
    for (const Case& c : {Case{"tessel.1", withCommands}, Case{"tessel-gui.1", common}}) {
        const auto sections = ManPage(kShare / "man" / c.page).Sections();
        for (const std::string& wanted : c.sections) {
            EXPECT_NE(std::find(sections.begin(), sections.end(), wanted), sections.end())
                << c.page << " has no section " << wanted;
        }
    }
}

TEST(ManPages, RenderWithoutWarnings) {
    const auto groff = OnPath("groff");
    if (groff.empty()) GTEST_SKIP() << "groff is not installed here";
    for (const char* page : {"tessel.1", "tessel-gui.1"}) {
        // -ww turns on all warnings and -z discards the output, so any text on stderr is a warning
        // and fails the test.
        const CliRun run = RunProgram(groff.string(), {"-man", "-ww", "-z", "-Tutf8", (kShare / "man" / page).string()},
                                      {"LC_ALL=C.UTF-8"});
        EXPECT_EQ(run.status, 0) << page;
        EXPECT_EQ(run.err, "") << page;
    }
}

}  // namespace
}  // namespace tessel::test
