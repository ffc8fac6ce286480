// Help on a desktop without a web browser: the pages open in the program's own window.

#include "gui/help_window.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTextBrowser>
#include <QTextDocument>
#include <cstdlib>
#include <optional>
#include <string>

#include "gui/help_router.h"
#include "gui/main_window.h"
#include "gui_fixture.h"

namespace tessel::test {
namespace {

// No program to start a browser with: an empty PATH and no browser variables, for the test's length.
class NoBrowser {
public:
    NoBrowser() {
        for (const char* name : {"PATH", "BROWSER", "DEFAULT_BROWSER"}) {
            const char* value = std::getenv(name);
            saved_.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
            ::unsetenv(name);
        }
        ::setenv("PATH", empty_.Path().c_str(), 1);
    }
    ~NoBrowser() {
        for (const auto& [name, value] : saved_) {
            if (value) {
                ::setenv(name, value->c_str(), 1);
            } else {
                ::unsetenv(name);
            }
        }
    }

private:
    TempDir empty_;
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST(HelpWindow, OpensThePagesWithoutABrowserAndFollowsTheirLinks) {
    const NoBrowser noBrowser;
    GuiFixture fixture;
    SettingsStore settings(fixture.SettingsPath());
    gui::MainWindow form(settings, 96);
    form.show();
    QTest::mouseClick(form.findChild<QPushButton*>("BtnHelp"), Qt::LeftButton);

    auto* help = form.findChild<gui::HelpWindow*>();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(help->isWindow());
    auto* browser = help->findChild<QTextBrowser*>("HelpBrowser");
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->source(), gui::HelpTopicUrl(gui::kHelpContents));
    EXPECT_EQ(browser->documentTitle(), "Tessel Help");
    EXPECT_TRUE(browser->toPlainText().contains("The main window"));

    // A link to another page, Back, and a topic with its anchor; one window all along.
    browser->setSource(QUrl(QStringLiteral("data-source.html")));
    EXPECT_EQ(browser->source().fileName(), "data-source.html");
    auto* back = help->findChild<QPushButton*>("BtnHelpBack");
    ASSERT_TRUE(back->isEnabled());
    QTest::mouseClick(back, Qt::LeftButton);
    EXPECT_EQ(browser->source().fileName(), "index.html");
    EXPECT_TRUE(gui::ShowHelpTopic(form, gui::kHelpPttProperties));
    EXPECT_EQ(help->Page(), gui::HelpTopicUrl(gui::kHelpPttProperties));
    EXPECT_EQ(form.findChildren<gui::HelpWindow*>().size(), 1);
    QTest::mouseClick(help->findChild<QPushButton*>("BtnHelpContents"), Qt::LeftButton);
    EXPECT_EQ(help->Page(), gui::HelpTopicUrl(gui::kHelpContents));
}

}  // namespace
}  // namespace tessel::test
