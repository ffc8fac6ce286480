/*
 * Maps help topic numbers to a page and anchor in the help folder and opens them in the help
 * window. HelpTopicUrl looks the number up in kTopics, and ShowHelpTopic hands the result to
 * HelpWindowOf. When no help folder is found, the empty URL takes the same path, so the window can
 * say that the pages are missing.
 */
#include "gui/help_router.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "gui/help_window.h"
#include "gui/program_data.h"

namespace tessel::gui {
namespace {

struct Topic {
    int number;
    const char* page;
    const char* anchor;
};

constexpr Topic kTopics[] = {
    {kHelpContents, "index.html", nullptr},
    {kHelpDataSource, "data-source.html", "topic-1000"},
    {kHelpReportProperties, "report-properties.html", "topic-1100"},
    {kHelpPttProperties, "ptt-properties.html", "topic-1200"},
    {kHelpProcessingOptions, "processing-options.html", "topic-2600"},
    {kHelpTracks, "tracks.html", "topic-3000"},
};

}  // namespace

QString HelpDirectory() {
    return HelpDirectory(QCoreApplication::applicationDirPath());
}

QString HelpDirectory(const QString& programDir) {
    return ProgramDataFolder(programDir, QStringLiteral(TESSEL_HELP_INSTALL_DIR), QStringLiteral("help"),
                             QStringLiteral("index.html"));
}

QUrl HelpTopicUrl(int topic) {
    const QString dir = HelpDirectory();
    if (dir.isEmpty()) return {};
    // Starts at the first entry, the contents page, so an unknown number falls back to it; with
    // duplicate numbers the last match would win.
    const Topic* found = &kTopics[0];
    for (const Topic& t : kTopics) {
        if (t.number == topic) found = &t;
    }
    QUrl url = QUrl::fromLocalFile(QDir(dir).filePath(QString::fromLatin1(found->page)));
    // The contents entry has no anchor, so its URL gets no fragment.
    if (found->anchor) url.setFragment(QString::fromLatin1(found->anchor));
    return url;
}

bool ShowHelpTopic(QWidget& from, int topic) {
    const QUrl url = HelpTopicUrl(topic);
    HelpWindowOf(from).ShowPage(url);
    return !url.isEmpty();
}

}  // namespace tessel::gui
