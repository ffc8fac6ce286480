#pragma once
// A read-only text panel of the main window that shows a long path with its middle left out
// ("/home/…/reports"), so that both ends stay readable, and the whole text as its tooltip.
// text() stays the whole text.

#include <QFontMetrics>
#include <QLabel>

namespace tessel::gui {

// The text as it fits into `width`: whole, else with whole folder names left out of its middle
// ("/home/…/reports"), else cut in the middle of its characters.
QString ElidePath(const QString& text, const QFontMetrics& metrics, int width);

class ElidedPanel final : public QLabel {
    Q_OBJECT

public:
    explicit ElidedPanel(QWidget* parent = nullptr);

    void SetFullText(const QString& text);
    // What the panel shows at its present width.
    QString DisplayedText() const;

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRect TextRoom() const;
    void UpdateToolTip();
};

}  // namespace tessel::gui
