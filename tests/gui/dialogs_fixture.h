#pragma once
// The settings dialogs on a real settings file in a temporary folder, with the stock file dialogs,
// message boxes and modal showings answered by the test.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/registry/parameter_image.h"
#include "core/registry/settings_store.h"
#include "gui/dialogs/dialog_hooks.h"
#include "gui/dialogs/field_colour.h"
#include "msgenc/ppf_builder.h"
#include "support/temp_dir.h"

namespace tessel::test {

template <typename T>
T* Child(const QWidget& parent, const char* name) {
    T* child = parent.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// A mouse click on an enabled control, as the user makes it.
inline void Click(const QWidget& parent, const char* name) {
    auto* control = Child<QWidget>(parent, name);
    ASSERT_NE(control, nullptr) << name;
    ASSERT_TRUE(control->isEnabled()) << name;
    auto* button = qobject_cast<QAbstractButton*>(control);
    // Radio buttons and check boxes take the click on their indicator.
    QTest::mouseClick(control, Qt::LeftButton, {}, button ? QPoint(6, control->height() / 2) : QPoint());
}

// Replaces an edit's text by typing it.
inline void Type(const QWidget& parent, const char* name, const QString& text) {
    auto* edit = Child<QLineEdit>(parent, name);
    ASSERT_NE(edit, nullptr) << name;
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

inline bool IsRed(const QWidget& parent, const char* name) {
    return gui::IsFieldRed(Child<QWidget>(parent, name));
}

inline QColor BaseColour(const QWidget& parent, const char* name) {
    return Child<QWidget>(parent, name)->palette().color(QPalette::Base);
}

// A click on a list's column header.
inline void ClickHeader(QTreeWidget& list, int column) {
    QHeaderView* header = list.header();
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

inline std::vector<std::string> Column(const QTreeWidget& list, int column) {
    std::vector<std::string> texts;
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        texts.push_back(list.topLevelItem(i)->text(column).toStdString());
    return texts;
}

// What the dialogs asked of the user, and the answers the test gives.
struct UserAnswers {
    struct Question {
        QString text;
        QMessageBox::Icon icon;
    };
    struct FileRequest {
        QString title;
        QString startFolder;
        QString filter;
        QString selectedFilter;  // the filter the file dialog starts with
    };

    std::deque<QString> folders;    // browse answers; empty text cancels
    std::deque<QStringList> files;  // file dialog answers; empty list cancels
    std::deque<QString> filters;    // filters chosen in the file dialog; none: the one it starts with
    std::deque<bool> yesNo;         // question answers
    std::vector<FileRequest> folderRequests;
    std::vector<FileRequest> fileRequests;
    std::vector<QString> warnings;
    std::vector<Question> questions;
    // Acts on a dialog shown modally; by default the dialog is cancelled.
    std::function<void(QDialog&)> onShow = [](QDialog& dialog) { dialog.reject(); };
    int modalShowings = 0;

    gui::DialogHooks Hooks() {
        gui::DialogHooks hooks;
        hooks.browseFolder = [this](QWidget*, const QString& title, const QString& start) {
            folderRequests.push_back({title, start, {}, {}});
            EXPECT_FALSE(folders.empty()) << "unexpected folder browser";
            if (folders.empty()) return QString();
            QString folder = folders.front();
            folders.pop_front();
            return folder;
        };
        hooks.openFiles = [this](QWidget*, const QString& title, const QString& start, const QString& filter,
                                 QString* selectedFilter) {
            fileRequests.push_back({title, start, filter, *selectedFilter});
            if (!filters.empty()) {
                *selectedFilter = filters.front();
                filters.pop_front();
            }
            EXPECT_FALSE(files.empty()) << "unexpected file dialog";
            if (files.empty()) return QStringList();
            QStringList chosen = files.front();
            files.pop_front();
            return chosen;
        };
        hooks.warning = [this](QWidget*, const QString& text) { warnings.push_back(text); };
        hooks.askYesNo = [this](QWidget*, const QString& text, QMessageBox::Icon icon) {
            questions.push_back({text, icon});
            EXPECT_FALSE(yesNo.empty()) << "unexpected question: " << text.toStdString();
            if (yesNo.empty()) return false;
            const bool answer = yesNo.front();
            yesNo.pop_front();
            return answer;
        };
        hooks.execDialog = [this](QDialog& dialog) {
            ++modalShowings;
            dialog.setResult(0);
            dialog.show();
            onShow(dialog);
            dialog.hide();
            return dialog.result();
        };
        return hooks;
    }
};

class DialogsTest : public ::testing::Test {
protected:
    std::filesystem::path SettingsPath() const { return dir_ / "Tessel.ini"; }
    std::filesystem::path Path(const std::string& name) const { return dir_ / name; }
    QString QPath(const std::string& name) const { return QString::fromStdString(Path(name).string()); }

    void WriteSettings(const std::string& text) const { WriteFile(SettingsPath(), text); }
    std::string SettingsText() const {
        return std::filesystem::exists(SettingsPath()) ? ReadFile(SettingsPath()) : std::string("<no file>");
    }

    // A parameter file as the configuration utility exports it.
    std::string WritePpf(const std::string& name, const std::string& pttId, const std::string& ctn = "CTN0001") const {
        std::filesystem::create_directories(Path(name).parent_path());
        msgenc::PpfContents contents;
        contents.pttId = pttId;
        contents.ctn = ctn;
        EXPECT_TRUE(msgenc::WritePpfFile(Path(name), contents));
        return Path(name).string();
    }

    TempDir dir_;
    SettingsStore settings_{SettingsPath()};
    UserAnswers user_;
};

}  // namespace tessel::test
