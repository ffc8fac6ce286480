#pragma once
// The converted-data table: not a tab stop, but a click gives it the keyboard, so that the
// arrow keys, Page Up/Down, Home and End scroll it, Shift and Ctrl select rows, and Ctrl+C copies
// the selected rows as report lines.

#include <QTreeView>
#include <functional>

namespace tessel::gui {

class ConvDataModel;

class ConvDataView final : public QTreeView {
    Q_OBJECT

public:
    // `separator` gives the field separator of the report files at the moment of copying.
    ConvDataView(ConvDataModel& model, std::function<QString()> separator, QWidget* parent = nullptr);

    // The selected rows, top to bottom, as report lines, each ending in a line break.
    QString SelectedReportLines() const;
    void CopySelectedRows() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    ConvDataModel& model_;
    std::function<QString()> separator_;
};

}  // namespace tessel::gui
