/*
 * A top-level help window owned by another window, with Back, Forward and Contents buttons above a
 * QTextBrowser. The browser's history signals keep Back and Forward enabled only while it has a
 * page to go to. Contents goes through ShowPage, like every other request. HelpWindowOf finds or
 * makes one such window per owner window, so repeated requests reuse it along with its history.
 */
#include "gui/help_window.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "gui/help_router.h"

namespace tessel::gui {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 560;

QPushButton* NavigationButton(const char* name, const char* caption, QWidget* parent) {
    auto* button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    // Not auto-default, so none of the navigation buttons becomes the default button when it gets
    // focus.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

HelpWindow::HelpWindow(QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Tessel Help"));
    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("HelpBrowser"));
    // Links to other sites go to the desktop's browser, when there is one.
    browser_->setOpenExternalLinks(true);

    auto* back = NavigationButton("BtnHelpBack", "Back", this);
    auto* forward = NavigationButton("BtnHelpForward", "Forward", this);
    auto* contents = NavigationButton("BtnHelpContents", "Contents", this);
    // Both start disabled: an empty history has nowhere to go until the browser signals otherwise.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
    connect(contents, &QPushButton::clicked, this, [this] { ShowPage(HelpTopicUrl(kHelpContents)); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(back);
    buttons->addWidget(forward);
    buttons->addWidget(contents);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(browser_, 1);
    resize(kWidth, kHeight);
}

void HelpWindow::ShowPage(const QUrl& url) {
    if (url.isEmpty()) {
        browser_->setPlainText(
            QStringLiteral("The help pages were not found: they belong in share/tessel/help "
                           "beside the program's bin folder, or in a folder help next to it."));
    } else {
        browser_->setSource(url);
    }
    // On every request, show, raise and activateWindow bring back a window that was hidden or
    // behind others.
    show();
    raise();
    activateWindow();
}

QUrl HelpWindow::Page() const {
    return browser_->source();
}

HelpWindow& HelpWindowOf(QWidget& from) {
    QWidget* owner = from.window();
    // Only direct children of the top-level window are searched. The new window is made a child of
    // that window, which deletes it along with itself, and the next call finds it.
    auto* help = owner->findChild<HelpWindow*>(QString(), Qt::FindDirectChildrenOnly);
    return help ? *help : *new HelpWindow(owner);
}

}  // namespace tessel::gui
