/*
 * A tree view over ConvDataModel that copies whole selected rows as report lines.
 * SelectedReportLines fetches the separator from the callback once per call and asks the model for
 * each selected row's line. CopySelectedRows puts the result on the clipboard, and keyPressEvent
 * routes the Copy shortcut there.
 */
#include "gui/conv_data_view.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <algorithm>

#include "gui/conv_data_model.h"

namespace tessel::gui {

ConvDataView::ConvDataView(ConvDataModel& model, std::function<QString()> separator, QWidget* parent)
    : QTreeView(parent), model_(model), separator_(std::move(separator)) {
    setModel(&model_);
    // Reached by clicking, but skipped by Tab.
    setFocusPolicy(Qt::ClickFocus);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
}

QString ConvDataView::SelectedReportLines() const {
    QModelIndexList rows = selectionModel()->selectedRows();
    // selectedRows need not come in row order, so the rows are sorted to give the lines top to
    // bottom.
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    const QString separator = separator_();
    QString lines;
    for (const QModelIndex& row : rows) lines += model_.ReportLine(row.row(), separator) + QLatin1Char('\n');
    return lines;
}

void ConvDataView::CopySelectedRows() const {
    const QString lines = SelectedReportLines();
    // An empty selection leaves the clipboard as it was.
    if (!lines.isEmpty()) QGuiApplication::clipboard()->setText(lines);
}

void ConvDataView::keyPressEvent(QKeyEvent* event) {
    // The item view would copy the text of the current cell alone.
    if (event->matches(QKeySequence::Copy)) {
        CopySelectedRows();
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

}  // namespace tessel::gui
