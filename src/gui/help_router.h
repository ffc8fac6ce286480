#pragma once
// Help requests: the contents page or a dialog's topic number, opened from the HTML help pages
// shipped with the program (installed under share/tessel/help, or copied next to the built program).

#include <QString>
#include <QUrl>

class QWidget;

namespace tessel::gui {

inline constexpr int kHelpContents = 0;
inline constexpr int kHelpDataSource = 1000;
inline constexpr int kHelpReportProperties = 1100;
inline constexpr int kHelpPttProperties = 1200;  // the PTT properties and Add/Edit PTT dialogs
inline constexpr int kHelpProcessingOptions = 2600;
inline constexpr int kHelpTracks = 3000;

// The folder holding index.html: <prefix>/share/tessel/help of a program installed in <prefix>/bin,
// else the folder help next to the program (the build tree's copy); empty when neither is there.
QString HelpDirectory(const QString& programDir);
QString HelpDirectory();
// The page and anchor of a topic; an unknown topic gives the contents page. Empty without pages.
QUrl HelpTopicUrl(int topic);
// Opens the topic in the help window of `from`'s window; false when the pages are missing (the
// window then says so).
bool ShowHelpTopic(QWidget& from, int topic);

}  // namespace tessel::gui
