/*
 * Holds a list's sort column and direction, read from the settings at construction and written
 * back by Save. After HeaderClicked changes them, ShowOn and Sort must be called to bring the
 * header and the rows in line, because neither happens by itself.
 */
#include "gui/dialogs/list_sort_state.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <algorithm>
#include <vector>

#include "core/registry/settings_store.h"

namespace tessel::gui {
namespace {

constexpr char kSection[] = "Misc";
constexpr int kAscending = 1;

}  // namespace

ListSortState::ListSortState(SettingsStore& settings, std::string columnKey, std::string directionKey,
                             int defaultColumn)
    : settings_(settings),
      columnKey_(std::move(columnKey)),
      directionKey_(std::move(directionKey)),
      defaultColumn_(defaultColumn),
      column_(settings_.ReadInt(kSection, columnKey_, defaultColumn)),
      direction_(settings_.ReadInt(kSection, directionKey_, kAscending)) {}

// Each key is read again and written only when it differs. With no column key and a defaultColumn
// of 0, a column of 0 is not written but a column of 2 is. A failed column write returns before
// the direction is looked at.
bool ListSortState::Save() const {
    if (settings_.ReadInt(kSection, columnKey_, defaultColumn_) != column_ &&
        !settings_.WriteInt(kSection, columnKey_, column_)) {
        return false;
    }
    return settings_.ReadInt(kSection, directionKey_, kAscending) == direction_ ||
           settings_.WriteInt(kSection, directionKey_, direction_);
}

void ListSortState::HeaderClicked(int column) {
    if (column == column_) {
        // Any direction other than 0, including an odd value read from the file, flips to 0, and 0
        // flips to 1. ShowOn and Sort treat every non-zero value as ascending.
        direction_ = direction_ == 0 ? 1 : 0;
    } else {
        column_ = column;
    }
}

void ListSortState::ShowOn(QTreeWidget& list) const {
    list.header()->setSortIndicatorShown(true);
    list.header()->setSortIndicator(column_, direction_ == 0 ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void ListSortState::Sort(QTreeWidget& list, const Compare& compare) const {
    QTreeWidgetItem* current = list.currentItem();
    std::vector<QTreeWidgetItem*> rows;
    std::vector<QTreeWidgetItem*> selected;
    while (list.topLevelItemCount() > 0) {
        QTreeWidgetItem* row = list.topLevelItem(0);
        // The selection and the current row are noted before the rows are taken out, and restored
        // once the rows are back.
        if (row->isSelected()) selected.push_back(row);
        rows.push_back(list.takeTopLevelItem(0));
    }
    std::stable_sort(rows.begin(), rows.end(), [&](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
        const int order = compare(*a, *b, column_);
        // Descending reverses the comparison rather than the rows, so equal rows keep their
        // earlier order in both directions.
        return direction_ == 0 ? order > 0 : order < 0;
    });
    for (QTreeWidgetItem* row : rows) list.addTopLevelItem(row);
    // NoUpdate sets the current row without changing the selection that is restored next.
    if (current) list.setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
    for (QTreeWidgetItem* row : selected) row->setSelected(true);
}

}  // namespace tessel::gui
