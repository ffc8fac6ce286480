/*
 * Checks that each settings dialog's Help button opens the dialog's own HelpWindow, a child of the
 * dialog, at that dialog's topic URL. A handler for file URLs records anything sent to
 * QDesktopServices, so an empty record shows nothing reached the desktop.
 */
#include <QDesktopServices>
#include <QUrl>
#include <memory>

#include "core/registry/ptt_registry.h"
#include "dialogs_fixture.h"
#include "gui/dialogs/data_source_dialog.h"
#include "gui/dialogs/processing_options_dialog.h"
#include "gui/dialogs/ptt_entry_dialog.h"
#include "gui/dialogs/ptt_properties_dialog.h"
#include "gui/dialogs/report_properties_dialog.h"
#include "gui/help_router.h"
#include "gui/help_window.h"

namespace tessel::test {
namespace {

// Records URLs given to QDesktopServices. Open is named by string in setUrlHandler and called by
// name, so it must be a slot; that needs Q_OBJECT and the moc include at the end.
class HelpPages : public QObject {
    Q_OBJECT

public:
    std::vector<QUrl> opened;

public slots:
    void Open(const QUrl& url) { opened.push_back(url); }
};

using DialogHelp = DialogsTest;

TEST_F(DialogHelp, EachDialogOpensItsTopic) {
    HelpPages pages;
    QDesktopServices::setUrlHandler("file", &pages, "Open");
    const struct {
        std::function<std::unique_ptr<QDialog>()> make;
        const char* button;
        int topic;
    } cases[] = {
        {[&] { return std::make_unique<gui::DataSourceDialog>(settings_, user_.Hooks()); }, "BtnHelp", 1000},
        {[&] { return std::make_unique<gui::ReportPropertiesDialog>(settings_, user_.Hooks()); }, "BtnHelp", 1100},
        {[&] { return std::make_unique<gui::ProcessingOptionsDialog>(settings_, user_.Hooks()); }, "BtnHelp", 2600},
        {[&] { return std::make_unique<gui::PttPropertiesDialog>(settings_, user_.Hooks()); }, "BtnHelp", 1200},
        {[&] { return std::make_unique<gui::PttEntryDialog>(settings_); }, "BtnHelp", 1200},
    };
    for (const auto& c : cases) {
        // Each dialog, with its HelpWindow child, is destroyed at the end of its iteration.
        const auto dialog = c.make();
        dialog->show();
        Click(*dialog, c.button);
        // The dialog's own help window, usable while the dialog is modal.
        auto* help = dialog->findChild<gui::HelpWindow*>();
        ASSERT_NE(help, nullptr) << c.topic;
        EXPECT_TRUE(help->isVisible());
        EXPECT_EQ(help->Page(), gui::HelpTopicUrl(c.topic));
        // The fragment carries the topic number, for example topic-1000 for the data source
        // dialog.
        EXPECT_EQ(help->Page().fragment(), QStringLiteral("topic-%1").arg(c.topic));
    }
    // Unset before pages goes out of scope, so no handler points at a destroyed object.
    QDesktopServices::unsetUrlHandler("file");
    EXPECT_TRUE(pages.opened.empty());       // nothing went to the desktop
    EXPECT_EQ(SettingsText(), "<no file>");  // showing and closing writes nothing
}

}  // namespace
}  // namespace tessel::test

#include "dialogs_help_test.moc"
