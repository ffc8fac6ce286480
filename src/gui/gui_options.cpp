/*
 * Parses tessel-gui's command line with QCommandLineParser into GuiOptions, or prints help, the
 * version or a usage error and passes back an exit code instead. The options are declared,
 * registered in one loop and then parsed. The checks run in a fixed order: a parse error comes
 * before --help, --help before --version, and both before a stray path. Qt's own -platform and
 * -style are registered only so that parsing accepts them.
 */
#include "gui/gui_options.h"

#include <QCommandLineParser>
#include <cstdio>

#include "core/version.h"

namespace tessel::gui {

std::optional<GuiOptions> ParseGuiOptions(const QStringList& arguments, int* exitCode) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Tessel: converts Argos and KORU receiver transmissions of GPS PTTs into fix reports"));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Print this help message and exit"));
    const QCommandLineOption version(QStringLiteral("version"), QStringLiteral("Print the program version and exit"));
    const QCommandLineOption settings(QStringLiteral("settings"),
                                      QStringLiteral("Settings file to use instead of the default Tessel.ini"),
                                      QStringLiteral("FILE"));
    const QCommandLineOption screenshot(
        QStringLiteral("screenshot"),
        QStringLiteral("Convert with the settings, save a picture of the main window to FILE and quit"),
        QStringLiteral("FILE"));
    const QCommandLineOption tracksScreenshot(
        QStringLiteral("screenshot-tracks"),
        QStringLiteral("Convert with the settings, save a picture of the Tracks window fitted to all tracks to FILE "
                       "and quit; report files or folders given as PATH are shown instead of the run's reports"),
        QStringLiteral("FILE"));
    // Qt's own options, taken by QApplication.
    const QCommandLineOption platform(QStringLiteral("platform"), QStringLiteral("Qt platform plugin"),
                                      QStringLiteral("NAME"));
    const QCommandLineOption style(QStringLiteral("style"), QStringLiteral("Qt widget style"), QStringLiteral("NAME"));
    for (const auto* option : {&help, &version, &settings, &screenshot, &tracksScreenshot, &platform, &style}) {
        parser.addOption(*option);
    }
    parser.addPositionalArgument(QStringLiteral("PATH"),
                                 QStringLiteral("Report files or folders (--screenshot-tracks)"),
                                 QStringLiteral("[PATH...]"));

    // parse() rather than process(), which would end the program itself; here the caller gets exit
    // code 2 and decides.
    if (!parser.parse(arguments)) {
        std::fprintf(stderr, "tessel-gui: %s\n", qPrintable(parser.errorText()));
        *exitCode = 2;
        return std::nullopt;
    }
    if (parser.isSet(help)) {
        QString text = parser.helpText();
        // helpText() may hold the placeholder <executable_name> where the program's name goes; it
        // is replaced with tessel-gui.
        text.replace(QStringLiteral("<executable_name>"), QStringLiteral("tessel-gui"));
        std::fputs(qPrintable(text), stdout);
        *exitCode = 0;
        return std::nullopt;
    }
    if (parser.isSet(version)) {
        std::printf("tessel-gui %s\n", VersionText().c_str());
        *exitCode = 0;
        return std::nullopt;
    }
    // Paths are accepted only together with --screenshot-tracks; otherwise only the first of them
    // is named in the error.
    if (!parser.positionalArguments().isEmpty() && !parser.isSet(tracksScreenshot)) {
        std::fprintf(stderr, "tessel-gui: unexpected argument %s\n", qPrintable(parser.positionalArguments().first()));
        *exitCode = 2;
        return std::nullopt;
    }
    // An option that is not given yields an empty value, which GuiOptions reads as its default.
    return GuiOptions{parser.value(settings), parser.value(screenshot), parser.value(tracksScreenshot),
                      parser.positionalArguments()};
}

}  // namespace tessel::gui
