/*
 * Builds a fixed-size About dialog showing the application title, the version text and a map-data
 * credit, with one checkbox for the splash window at start-up. The constructor reads the
 * checkbox's state once through SplashSettingOn. Only the OK button leads to accept, which writes
 * the state back to the Misc section as "On" or "Off" before closing, so closing the box any other
 * way leaves the stored setting as it was.
 */
#include "gui/about_box.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/registry/settings_store.h"
#include "core/version.h"
#include "gui/application_title.h"
#include "gui/splash_window.h"

namespace tessel::gui {

AboutBox::AboutBox(SettingsStore& settings, QWidget* parent) : QDialog(parent), settings_(settings) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About"));

    auto* product = new QLabel(QString::fromLatin1(kApplicationTitle), this);
    product->setObjectName(QStringLiteral("ProductName"));
    QFont big = product->font();
    // Twice the label's inherited point size, so the title stands above the rest.
    big.setPointSizeF(big.pointSizeF() * 2);
    big.setBold(true);
    product->setFont(big);

    auto* versionCaption = new QLabel(QStringLiteral("Version: "), this);
    versionCaption->setObjectName(QStringLiteral("LabelVersionCaption"));
    // VersionText gives a std::string, which fromStdString reads as UTF-8.
    LabelVersion = new QLabel(QString::fromStdString(VersionText()), this);
    LabelVersion->setObjectName(QStringLiteral("LabelVersion"));

    CheckBoxSplash = new QCheckBox(QStringLiteral("Show splash window on startup"), this);
    CheckBoxSplash->setObjectName(QStringLiteral("CheckBoxSplash"));
    // Starts from the stored setting, so reopening the box shows what was last saved with OK.
    CheckBoxSplash->setChecked(SplashSettingOn(settings_));

    // The Tracks window's land: public domain, credit asked for.
    auto* mapCredit = new QLabel(
        QStringLiteral("Maps made with Natural Earth. Free vector and raster map data @ naturalearthdata.com."), this);
    mapCredit->setObjectName(QStringLiteral("LabelMapCredit"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("BtnOk"));
    connect(buttons, &QDialogButtonBox::accepted, this, &AboutBox::accept);

    auto* version = new QHBoxLayout;
    version->addWidget(versionCaption);
    version->addWidget(LabelVersion);
    version->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(product);
    layout->addLayout(version);
    layout->addSpacing(8);
    layout->addWidget(CheckBoxSplash);
    layout->addSpacing(8);
    layout->addWidget(mapCredit);
    layout->addWidget(buttons);
    // SetFixedSize sizes the dialog to its layout's size hint and keeps it from being resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void AboutBox::accept() {
    // Written before QDialog::accept, so the setting is stored by the time exec returns Accepted.
    settings_.WriteString("Misc", "Splash", CheckBoxSplash->isChecked() ? "On" : "Off");
    QDialog::accept();
}

}  // namespace tessel::gui
