#pragma once
// The About box: product name, version, and whether the splash window shows at start-up.

#include <QDialog>

class QCheckBox;
class QLabel;

namespace tessel {
class SettingsStore;
}

namespace tessel::gui {

class AboutBox final : public QDialog {
    Q_OBJECT

public:
    AboutBox(SettingsStore& settings, QWidget* parent = nullptr);

    void accept() override;

private:
    SettingsStore& settings_;
    QLabel* LabelVersion = nullptr;
    QCheckBox* CheckBoxSplash = nullptr;
};

}  // namespace tessel::gui
