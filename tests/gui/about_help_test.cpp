/*
 * Tests the windows around the main form: the about box with its splash setting, the splash
 * window, the help pages and help window, the single-instance lock file, and command-line parsing.
 * Tests that touch settings or files take a GuiFixture for a private settings path and scratch
 * paths. Modal dialogs are driven from a timer, because a click that opens one does not return
 * until it closes. Desktop URL opening is redirected to a recorder, so a test can see whether the
 * help button went through the desktop.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "core/version.h"
#include "gui/about_box.h"
#include "gui/gui_options.h"
#include "gui/help_router.h"
#include "gui/help_window.h"
#include "gui/main_window.h"
#include "gui/splash_window.h"
#include "gui/tessel_mutex.h"
#include "gui_fixture.h"

namespace tessel::test {
namespace {

TEST(AboutBox, ShowsTheVersionAndKeepsTheSplashSetting) {
    GuiFixture fixture;
    SettingsStore settings(fixture.SettingsPath());
    // Before anything is written, SplashSettingOn reports true.
    EXPECT_TRUE(gui::SplashSettingOn(settings));  // default "On"
    {
        gui::AboutBox box(settings);
        EXPECT_EQ(box.findChild<QLabel*>("ProductName")->text(), "Tessel");
        EXPECT_EQ(box.findChild<QLabel*>("LabelVersionCaption")->text(), "Version: ");
        EXPECT_EQ(box.findChild<QLabel*>("LabelVersion")->text().toStdString(), VersionText());
        auto* splash = box.findChild<QCheckBox*>("CheckBoxSplash");
        EXPECT_EQ(splash->text(), "Show splash window on startup");
        EXPECT_TRUE(splash->isChecked());
        splash->setChecked(false);
        box.show();
        QTest::mouseClick(box.findChild<QPushButton*>("BtnOk"), Qt::LeftButton);
        EXPECT_EQ(box.result(), QDialog::Accepted);
    }
    // Unchecking the box and pressing OK stores the literal "Off" under Misc/Splash.
    EXPECT_EQ(settings.ReadString("Misc", "Splash", ""), "Off");
    EXPECT_FALSE(gui::SplashSettingOn(settings));
    gui::AboutBox again(settings);
    EXPECT_FALSE(again.findChild<QCheckBox*>("CheckBoxSplash")->isChecked());

    // The comparison is case-sensitive: any value other than "On", including "on", turns the
    // splash off.
    settings.WriteString("Misc", "Splash", "on");  // only "On" shows it
    EXPECT_FALSE(gui::SplashSettingOn(settings));
}

TEST(Splash, ShowsTheProductNameOnTop) {
    gui::SplashWindow splash;
    EXPECT_TRUE(splash.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(splash.pixmap().isNull());
}

// The click on BtnAbout blocks while the box runs modally. A 10 ms timer polls for the active
// modal widget, stops itself, and presses OK so that the click can return.
TEST(AboutBox, TheAboutButtonOpensItModally) {
    GuiFixture fixture;
    SettingsStore settings(fixture.SettingsPath());
    gui::MainWindow form(settings, 96);
    form.show();
    bool seen = false;
    QTimer close;
    QObject::connect(&close, &QTimer::timeout, [&] {
        auto* box = qobject_cast<gui::AboutBox*>(QApplication::activeModalWidget());
        if (!box) return;
        close.stop();
        seen = true;
        box->findChild<QPushButton*>("BtnOk")->click();
    });
    close.start(10);
    QTest::mouseClick(form.findChild<QPushButton*>("BtnAbout"), Qt::LeftButton);
    EXPECT_TRUE(seen);
    // The checkbox was left as it was, so OK writes back "On".
    EXPECT_EQ(settings.ReadString("Misc", "Splash", ""), "On");
}

// Registered as the "file" URL handler, this records each file URL that QDesktopServices would
// open, so nothing is launched.
class UrlRecorder : public QObject {
    Q_OBJECT

public:
    std::vector<QUrl> opened;

public slots:
    void Open(const QUrl& url) { opened.push_back(url); }
};

TEST(Help, TopicsOpenTheirPages) {
    ASSERT_FALSE(gui::HelpDirectory().isEmpty());
    const struct {
        int topic;
        const char* page;
        const char* anchor;
    } cases[] = {
        {0, "index.html", ""},
        {1000, "data-source.html", "topic-1000"},
        {1100, "report-properties.html", "topic-1100"},
        {1200, "ptt-properties.html", "topic-1200"},
        {2600, "processing-options.html", "topic-2600"},
        {4242, "index.html", ""},
    };
    for (const auto& c : cases) {
        const QUrl url = gui::HelpTopicUrl(c.topic);
        ASSERT_TRUE(url.isLocalFile()) << c.topic;
        EXPECT_EQ(url.fileName(), c.page) << c.topic;
        EXPECT_EQ(url.fragment(), c.anchor) << c.topic;
        QFile page(url.toLocalFile());
        ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << c.page;
        if (*c.anchor) {
            EXPECT_TRUE(page.readAll().contains(QByteArray("id=\"") + c.anchor + "\"")) << c.page;
        }
    }
    const QString addEdit = gui::HelpTopicUrl(1200).toLocalFile();
    QFile ptt(addEdit);
    ASSERT_TRUE(ptt.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ptt.readAll().contains("Add/Edit PTT"));
}

// Two candidates are checked: bin/help beside the program and share/tessel/help under its prefix.
// A folder counts only once it holds index.html, and the installed folder wins when both do.
TEST(Help, PagesAreFoundRelativeToTheProgram) {
    GuiFixture fixture;
    const auto installed = fixture.Path("prefix/share/tessel/help");
    const auto beside = fixture.Path("prefix/bin/help");
    std::filesystem::create_directories(installed);
    std::filesystem::create_directories(beside);
    const QString programDir = QString::fromStdString(fixture.Path("prefix/bin").string());
    EXPECT_TRUE(gui::HelpDirectory(programDir).isEmpty());  // folders without pages do not count
    WriteFile(beside / "index.html", "<html></html>");
    EXPECT_EQ(gui::HelpDirectory(programDir).toStdString(), beside.string());
    WriteFile(installed / "index.html", "<html></html>");
    EXPECT_EQ(gui::HelpDirectory(programDir).toStdString(), installed.string());  // installed pages come first
}

TEST(Help, TheHelpButtonOpensTheContents) {
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler("file", &recorder, "Open");
    GuiFixture fixture;
    SettingsStore settings(fixture.SettingsPath());
    gui::MainWindow form(settings, 96);
    form.show();
    QTest::mouseClick(form.findChild<QPushButton*>("BtnHelp"), Qt::LeftButton);
    QDesktopServices::unsetUrlHandler("file");
    // In the program's own help window, not through the desktop.
    EXPECT_TRUE(recorder.opened.empty());
    auto* help = form.findChild<gui::HelpWindow*>();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->Page(), gui::HelpTopicUrl(0));
    EXPECT_EQ(help->Page().fileName(), "index.html");
}

TEST(TesselMutex, EveryCopyHoldsItAndOthersSeeThat) {
    GuiFixture fixture;
    const auto path = fixture.Path("TesselMutex");
    // Opens its own descriptor and tries a non-blocking exclusive flock; success means no
    // TesselMutex holds the file.
    const auto othersCanTakeIt = [&] {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT, 0600);
        const bool taken = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        ::close(fd);
        return taken;
    };
    {
        gui::TesselMutex first(path);
        gui::TesselMutex second(path);  // a second copy starts normally
        EXPECT_TRUE(first.Held());
        EXPECT_TRUE(second.Held());
        EXPECT_FALSE(othersCanTakeIt());
    }
    // Leaving the scope destroys both copies, which frees the lock.
    EXPECT_TRUE(othersCanTakeIt());

    ::setenv("XDG_RUNTIME_DIR", fixture.Path("run").c_str(), 1);
    // DefaultPath puts the lock file under XDG_RUNTIME_DIR; the variable is removed afterwards so
    // other tests do not see it.
    EXPECT_EQ(gui::TesselMutex::DefaultPath(), fixture.Path("run") / "TesselMutex");
    ::unsetenv("XDG_RUNTIME_DIR");
}

TEST(CommandLine, SettingsAndScreenshotOptions) {
    int exitCode = -1;
    const auto options =
        gui::ParseGuiOptions({"tessel-gui", "--settings", "/tmp/x.ini", "--screenshot", "s.png"}, &exitCode);
    ASSERT_TRUE(options);
    EXPECT_EQ(options->settingsPath, "/tmp/x.ini");
    EXPECT_EQ(options->screenshotPath, "s.png");
    // An unknown option and a stray argument both fail with exit code 2.
    EXPECT_FALSE(gui::ParseGuiOptions({"tessel-gui", "--bogus"}, &exitCode));
    EXPECT_EQ(exitCode, 2);
    EXPECT_FALSE(gui::ParseGuiOptions({"tessel-gui", "stray"}, &exitCode));
    EXPECT_EQ(exitCode, 2);
}

}  // namespace
}  // namespace tessel::test

#include "about_help_test.moc"
