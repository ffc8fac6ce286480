#include <QDesktopServices>
#include <QUrl>
#include <memory>

#include "core/registry/ptt_info.h"
#include "dialogs_fixture.h"
#include "gui/dialogs/tform_add_edit_ptt.h"
#include "gui/dialogs/tform_proc_options.h"
#include "gui/dialogs/tform_ptt_properties.h"
#include "gui/dialogs/tform_report_dest.h"
#include "gui/dialogs/tform_sel_data_src.h"
#include "gui/help_router.h"

namespace tessel::test {
namespace {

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
        {[&] { return std::make_unique<gui::TFormSelDataSrc>(settings_, user_.Hooks()); }, "BtnHelp", 1000},
        {[&] { return std::make_unique<gui::TFormReportDest>(settings_, user_.Hooks()); }, "BtnHelp", 1100},
        {[&] { return std::make_unique<gui::TFormProcOptions>(settings_, user_.Hooks()); }, "BtnHelp", 2600},
        {[&] { return std::make_unique<gui::TFormPTTProperties>(settings_, user_.Hooks()); }, "BtnHelp", 1200},
        {[&] { return std::make_unique<gui::TFormAddEditPTT>(settings_); }, "BtnHelp", 1200},
    };
    for (const auto& c : cases) {
        pages.opened.clear();
        const auto dialog = c.make();
        dialog->show();
        Click(*dialog, c.button);
        ASSERT_EQ(pages.opened.size(), 1u) << c.topic;
        EXPECT_EQ(pages.opened[0], gui::HelpTopicUrl(c.topic));
        EXPECT_EQ(pages.opened[0].fragment(), QStringLiteral("topic-%1").arg(c.topic));
    }
    QDesktopServices::unsetUrlHandler("file");
    EXPECT_EQ(SettingsText(), "<no file>");  // showing and closing writes nothing
}

}  // namespace
}  // namespace tessel::test

#include "dialogs_help_test.moc"
