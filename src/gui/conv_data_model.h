#pragma once
// The rows of the converted-data table. Appended rows wait in a batch until Flush, so that a
// run adding thousands of rows inserts them into the view a batch at a time.

#include <QAbstractTableModel>
#include <deque>
#include <vector>

#include "core/decode/converted_row.h"

namespace tessel::gui {

class ConvDataModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    static constexpr int kColumnCount = 9;

    struct Column {
        const char* caption;
        int width;  // at 96 dots per inch; 0 for the view's default
        Qt::Alignment alignment;
    };
    static const Column& ColumnAt(int column);

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void Append(const ConvertedRow& row) { pending_.push_back(row); }
    bool HasPending() const { return !pending_.empty(); }
    // Inserts the waiting rows into the model.
    void Flush();
    void RemoveFirstRows(std::size_t count);
    void Clear();

    // Shown rows and waiting ones.
    std::size_t TotalRows() const { return rows_.size() + pending_.size(); }
    const ConvertedRow& Row(int row) const { return rows_[static_cast<std::size_t>(row)]; }
    // A shown row as its line in the report file, without the line break.
    QString ReportLine(int row, const QString& separator) const;

private:
    std::deque<ConvertedRow> rows_;
    std::vector<ConvertedRow> pending_;
};

}  // namespace tessel::gui
