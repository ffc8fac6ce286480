#pragma once
// The help pages in a window of the program itself: they open whether or not the desktop has a
// web browser, and at the topic's anchor (a browser started through xdg-open may drop it).

#include <QUrl>
#include <QWidget>

class QTextBrowser;

namespace tessel::gui {

class HelpWindow final : public QWidget {
    Q_OBJECT

public:
    explicit HelpWindow(QWidget* owner);

    // Shows the page at `url` (with its anchor), or says that the pages are missing when it is empty.
    void ShowPage(const QUrl& url);
    QUrl Page() const;

private:
    QTextBrowser* browser_ = nullptr;
};

// The help window of `from`'s window, made on first use: a child of that window, so that it can
// be used while a modal dialog is open.
HelpWindow& HelpWindowOf(QWidget& from);

}  // namespace tessel::gui
