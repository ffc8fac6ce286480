/*
 * Splits a warning into the lines a message box shows and the whole text kept under the box's
 * details, then shows that box modally until OK closes it.
 */
#include "gui/warning_box.h"

#include <QMessageBox>
#include <QStringList>

#include "gui/application_title.h"

namespace tessel::gui {

WarningBoxText SplitLongWarning(const QString& warning, int shownLines) {
    const QStringList lines = warning.split(QLatin1Char('\n'));
    // A warning at or under the limit is returned whole with empty details, for example 16 lines
    // with the default limit of 16.
    if (lines.size() <= shownLines) return {warning, {}};
    QStringList shown = lines.mid(0, shownLines);
    shown << QString(QChar(0x2026));
    return {shown.join(QLatin1Char('\n')), warning};
}

void ShowWarningBox(QWidget* parent, const QString& warning) {
    const WarningBoxText parts = SplitLongWarning(warning);
    QMessageBox box(QMessageBox::Warning, QString::fromLatin1(kApplicationTitle), parts.text, QMessageBox::Ok, parent);
    if (!parts.details.isEmpty()) box.setDetailedText(parts.details);
    box.exec();
}

}  // namespace tessel::gui
