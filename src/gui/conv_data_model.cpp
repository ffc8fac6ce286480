/*
 * Presents converted rows as a flat nine-column table model for a Qt view. Append puts rows in a
 * pending vector, and they become visible only when Flush moves the whole batch into the deque
 * under one insert notification. RemoveFirstRows flushes first and then trims from the front, and
 * Clear resets both stores. Cell text comes from CellText and alignment from kColumns, both
 * indexed by the same column number, and ReportLine joins those same cells into a report line.
 */
#include "gui/conv_data_model.h"

#include <iterator>

namespace tessel::gui {
namespace {

constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kCentre = Qt::AlignHCenter | Qt::AlignVCenter;

// The list view's default column width.
constexpr int kDefaultWidth = 50;

// One entry per column in display order; CellText's cases follow the same order, and the entry
// count must equal kColumnCount.
const ConvDataModel::Column kColumns[ConvDataModel::kColumnCount] = {
    {"Tx Date", 85, kLeft},    {"Tx Time", 70, kLeft},   {"PTT ID", 55, kRight},    {"Fix #", kDefaultWidth, kCentre},
    {"Fix Status", 90, kLeft}, {" Fix Date", 85, kLeft}, {"Fix Time", 70, kCentre}, {"Longitude", 76, kRight},
    {"Latitude", 75, kRight},
};

// Any column outside 0 to 8 gives an empty string.
QString CellText(const ConvertedRow& row, int column) {
    switch (column) {
        case 0:
            return QString::fromStdString(row.txDate);
        case 1:
            return QString::fromStdString(row.txTime);
        case 2:
            return QString::fromStdString(row.pttId);
        case 3:
            return QString::number(row.fixNumber);
        case 4:
            return QString::fromStdString(row.status);
        case 5:
            return QString::fromStdString(row.fixDate);
        case 6:
            return QString::fromStdString(row.fixTime);
        case 7:
            return QString::fromStdString(row.longitude);
        case 8:
            return QString::fromStdString(row.latitude);
        default:
            return {};
    }
}

}  // namespace

// The column must be in 0 to kColumnCount - 1, since the array is indexed directly.
const ConvDataModel::Column& ConvDataModel::ColumnAt(int column) {
    return kColumns[column];
}

int ConvDataModel::rowCount(const QModelIndex& parent) const {
    // A flat table: only the invisible root has children, so any valid parent has none.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ConvDataModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant ConvDataModel::data(const QModelIndex& index, int role) const {
    // rowCount counts shown rows only, so a pending row never reaches the view before Flush.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    if (role == Qt::DisplayRole) return CellText(Row(index.row()), index.column());
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(kColumns[index.column()].alignment);
    return {};
}

QVariant ConvDataModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumnCount) return {};
    if (role == Qt::DisplayRole) return QString::fromLatin1(kColumns[section].caption);
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(kColumns[section].alignment);
    return {};
}

QString ConvDataModel::ReportLine(int row, const QString& separator) const {
    // The columns are the fields of a report line, in its order. The table shows the message's
    // date, time and PTT ID on its first row only; the report repeats them on every line.
    constexpr int kMessageColumns = 3;
    int first = row;
    while (first > 0 && Row(first).txDate.empty() && Row(first).txTime.empty() && Row(first).pttId.empty()) --first;
    QStringList fields;
    for (int column = 0; column < kColumnCount; ++column) {
        // Columns 0 to 2 come from the message's first row, and the rest from the row itself.
        fields << CellText(Row(column < kMessageColumns ? first : row), column);
    }
    return fields.join(separator);
}

void ConvDataModel::Flush() {
    if (pending_.empty()) return;
    const int first = rowCount();
    // For example, with 10 shown rows and 4 pending, rows 10 to 13 are announced before the
    // insert.
    beginInsertRows({}, first, first + static_cast<int>(pending_.size()) - 1);
    // Move iterators let the batch be moved rather than copied into the deque.
    rows_.insert(rows_.end(), std::make_move_iterator(pending_.begin()), std::make_move_iterator(pending_.end()));
    pending_.clear();
    endInsertRows();
}

void ConvDataModel::RemoveFirstRows(std::size_t count) {
    // Flushed first, so that count covers pending rows too, in the order they were appended.
    Flush();
    // Clamped, so asking for more rows than exist removes them all, and zero does nothing.
    count = std::min(count, rows_.size());
    if (count == 0) return;
    beginRemoveRows({}, 0, static_cast<int>(count) - 1);
    rows_.erase(rows_.begin(), rows_.begin() + static_cast<std::ptrdiff_t>(count));
    endRemoveRows();
}

void ConvDataModel::Clear() {
    // A reset rather than a row removal, since the pending rows were never announced to the view.
    beginResetModel();
    rows_.clear();
    pending_.clear();
    endResetModel();
}

}  // namespace tessel::gui
