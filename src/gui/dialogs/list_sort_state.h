#pragma once
// Sort column and direction of a report-style list, kept in section "Misc" of the settings file
// and changed by clicks on the list's header: another column becomes the sort column in the same
// direction, the sort column again flips the direction. The header shows them; rows are sorted by
// the owner's comparison.

#include <functional>
#include <string>

class QTreeWidget;
class QTreeWidgetItem;

namespace tessel {
class SettingsStore;
}

namespace tessel::gui {

class ListSortState {
public:
    // Negative, zero or positive, as for ascending order.
    using Compare = std::function<int(const QTreeWidgetItem& a, const QTreeWidgetItem& b, int column)>;

    // Reads the two keys (direction default 1, ascending).
    ListSortState(SettingsStore& settings, std::string columnKey, std::string directionKey, int defaultColumn);

    int Column() const { return column_; }
    // 1 ascending, 0 descending.
    int Direction() const { return direction_; }
    void HeaderClicked(int column);
    // Writes the keys back; a value the file already gives is not written again, so a dialog
    // that changed nothing leaves the file as it was. False when a write failed.
    [[nodiscard]] bool Save() const;

    // The header's sort indicator; Qt moves it on every click, so it is put back after each one.
    void ShowOn(QTreeWidget& list) const;
    // Sorts the rows (stable), keeping the selection and the current row.
    void Sort(QTreeWidget& list, const Compare& compare) const;

private:
    SettingsStore& settings_;
    std::string columnKey_;
    std::string directionKey_;
    int defaultColumn_;
    int column_;
    int direction_;
};

}  // namespace tessel::gui
