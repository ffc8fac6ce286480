#include "gui/elided_panel.h"

#include <QPainter>
#include <QStyle>
#include <algorithm>

namespace tessel::gui {

QString ElidePath(const QString& text, const QFontMetrics& metrics, int width) {
    if (metrics.horizontalAdvance(text) <= width) return text;
    const QStringList parts = text.split(QLatin1Char('/'));
    const QString ellipsis(QChar(0x2026));
    // Whole folder names from both ends around "…": the leading root with its first folder, and
    // the last name, are the least that is kept.
    qsizetype head = parts.size() > 1 && parts.front().isEmpty() ? 2 : 1;
    qsizetype tail = 1;
    const auto joined = [&](qsizetype h, qsizetype t) {
        return QStringList(parts.mid(0, h)).join(QLatin1Char('/')) + QLatin1Char('/') + ellipsis + QLatin1Char('/') +
               QStringList(parts.mid(parts.size() - t)).join(QLatin1Char('/'));
    };
    const auto fits = [&](qsizetype h, qsizetype t) {
        return h + t < parts.size() && metrics.horizontalAdvance(joined(h, t)) <= width;
    };
    if (!fits(head, tail)) return metrics.elidedText(text, Qt::ElideMiddle, width);
    // The end of a path tells most: a name from the end first, then one from the start.
    for (bool grew = true; grew;) {
        grew = false;
        if (fits(head, tail + 1)) {
            ++tail;
            grew = true;
        }
        if (fits(head + 1, tail)) {
            ++head;
            grew = true;
        }
    }
    return joined(head, tail);
}

ElidedPanel::ElidedPanel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

void ElidedPanel::SetFullText(const QString& text) {
    setText(text);
    UpdateToolTip();
    update();
}

QRect ElidedPanel::TextRoom() const {
    // Where QLabel puts its text: inside the frame and the margin, after the indent (by default
    // half an "x" when there is a frame).
    const int indent = this->indent() >= 0
                           ? this->indent()
                           : (frameWidth() > 0 ? fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 : 0);
    return contentsRect().adjusted(margin() + indent, margin(), -margin(), -margin());
}

QString ElidedPanel::DisplayedText() const {
    return ElidePath(text(), fontMetrics(), std::max(TextRoom().width(), 0));
}

QSize ElidedPanel::minimumSizeHint() const {
    // Any width will do: the text is elided to fit.
    return {frameWidth() * 2, QLabel::minimumSizeHint().height()};
}

void ElidedPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawFrame(&painter);
    style()->drawItemText(&painter, TextRoom(),
                          static_cast<int>(QStyle::visualAlignment(layoutDirection(), alignment())), palette(),
                          isEnabled(), DisplayedText(), foregroundRole());
}

void ElidedPanel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    UpdateToolTip();
}

void ElidedPanel::UpdateToolTip() {
    setToolTip(DisplayedText() == text() ? QString() : text());
}

}  // namespace tessel::gui
