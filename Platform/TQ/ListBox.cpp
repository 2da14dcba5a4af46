/*
 * Keeps a list box's tab fields, header and rows in the panel's ListState, reached through
 * State(). Field and Cell turn 1-based field and row numbers into pointers, and every setter and
 * getter goes through them, so a number that names nothing makes a setter do nothing and a getter
 * return 0, false, empty text or the empty icon. Rows take their cells from the tab field count at
 * insertion and grow them when a field is written later. Selection is a flag per row, read back in
 * ascending row order.
 */
#include "TQ/ListBox.hpp"

#include "TQ/PanelImpl.hpp"

#include <utility>

namespace TQ {

namespace {

TabField* Field(ListState& list, short field)
{
    // Field 1 is fields[0]; 0, negative numbers and numbers past the count give null.
    return field >= 1 && field <= static_cast<short>(list.fields.size()) ? &list.fields[field - 1] : nullptr;
}

// The non-const overload changes nothing itself, so casting away const here only shares the range
// check.
const TabField* Field(const ListState& list, short field) { return Field(const_cast<ListState&>(list), field); }

// The cell of an existing row and tab field, grown on demand; null for anything else.
ListCell* Cell(ListState& list, short row, short field)
{
    const short at = list.Resolve(row);
    if (at == 0 || Field(list, field) == nullptr) return nullptr;
    std::vector<ListCell>& cells = list.rows[at - 1].cells;
    // A row inserted while there were 2 tab fields has 2 cells; after SetTabFieldCount(4), writing
    // field 4 grows its cells to 4 here.
    if (cells.size() < static_cast<std::size_t>(field)) cells.resize(field);
    return &cells[field - 1];
}

const ListCell* Cell(const ListState& list, short row, short field)
{
    const short at = list.Resolve(row);
    if (at == 0 || Field(list, field) == nullptr) return nullptr;
    const std::vector<ListCell>& cells = list.rows[at - 1].cells;
    // Never grows: a cell not yet written since its field was added reads as empty text and the
    // empty icon.
    return cells.size() < static_cast<std::size_t>(field) ? nullptr : &cells[field - 1];
}

}  // namespace

ListBox::ListBox(const Panel& panel, short item) : Item(panel, item, {ItemType::MultiSelList}) {}
ListBox::~ListBox() = default;

void ListBox::SetTabFieldCount(short count)
{
    // Negative counts are ignored; shrinking drops fields but leaves the rows' extra cells in
    // place, unreachable until the count grows again.
    if (count >= 0) State().list.fields.resize(count);
}

short ListBox::GetTabFieldCount() const { return static_cast<short>(State().list.fields.size()); }

void ListBox::SetTabFieldProperties(short field, short begin, short end, short justification, short truncation,
                                    bool hasSeparator, bool status)
{
    if (TabField* f = Field(State().list, field)) {
        f->begin = begin;
        f->end = end;
        f->justification = justification;
        f->truncation = truncation;
        f->hasSeparator = hasSeparator;
        f->status = status;
    }
}

void ListBox::SetTabFieldBeginEndPosition(short field, short begin, short end)
{
    if (TabField* f = Field(State().list, field)) {
        f->begin = begin;
        f->end = end;
    }
}

void ListBox::SetTabFieldBeginPosition(short field, short begin)
{
    if (TabField* f = Field(State().list, field)) f->begin = begin;
}

void ListBox::SetTabFieldEndPosition(short field, short end)
{
    if (TabField* f = Field(State().list, field)) f->end = end;
}

short ListBox::GetTabFieldBeginPosition(short field) const
{
    const TabField* f = Field(State().list, field);
    return f ? f->begin : 0;
}

short ListBox::GetTabFieldEndPosition(short field) const
{
    const TabField* f = Field(State().list, field);
    return f ? f->end : 0;
}

short ListBox::GetTabFieldWidth(short field) const
{
    const TabField* f = Field(State().list, field);
    // Fields 10..60 give 50; the sum is cast back to short.
    return f ? static_cast<short>(f->end - f->begin) : 0;
}

void ListBox::SetHeaderItemText(short field, const BV::UniString& text)
{
    if (TabField* f = Field(State().list, field)) f->headerText = text.Units();
}

std::u16string_view ListBox::HeaderTextUnits(short field) const
{
    const TabField* f = Field(State().list, field);
    return f ? std::u16string_view(f->headerText) : std::u16string_view();
}

void ListBox::SetHeaderItemIcon(short field, const Icon& icon)
{
    if (TabField* f = Field(State().list, field)) f->headerIcon = icon;
}

Icon ListBox::GetHeaderItemIcon(short field) const
{
    const TabField* f = Field(State().list, field);
    return f ? f->headerIcon : Icon();
}

void ListBox::SetHeaderItemSizeableFlag(short field, bool sizeable)
{
    if (TabField* f = Field(State().list, field)) f->sizeable = sizeable;
}

bool ListBox::GetHeaderItemSizeableFlag(short field) const
{
    const TabField* f = Field(State().list, field);
    // An unknown field reads as not sizeable.
    return f != nullptr && f->sizeable;
}

void ListBox::SetHeaderSynchronState(bool synchron) { State().list.headerSynchron = synchron; }
bool ListBox::GetHeaderSynchronState() const { return State().list.headerSynchron; }

void ListBox::AppendItem() { InsertItem(BottomItem); }

void ListBox::InsertItem(short pos)
{
    ListState& list = State().list;
    // BottomItem becomes count+1, which appends.
    if (pos == BottomItem) pos = static_cast<short>(list.RowCount() + 1);
    // With 3 rows, positions 1 to 4 are taken and 0 or 5 is ignored.
    if (pos < 1 || pos > list.RowCount() + 1) return;
    // Every tab field's cell at once: filling a row then takes no further allocation for the cells.
    ListRow row;
    row.cells.resize(list.fields.size());
    list.rows.insert(list.rows.begin() + (pos - 1), std::move(row));
}

void ListBox::DeleteItem(short row)
{
    ListState& list = State().list;
    // 0 clears every row; other numbers go through Resolve, so -1 deletes the last row.
    if (row == AllItems) {
        list.rows.clear();
        return;
    }
    // Resolve gives the 1-based index of the row, or 0 when the number names no row.
    if (const short at = list.Resolve(row)) list.rows.erase(list.rows.begin() + (at - 1));
}

short ListBox::GetItemCount() const { return State().list.RowCount(); }

void ListBox::SetTabItemText(short row, short field, const BV::UniString& text)
{
    if (ListCell* cell = Cell(State().list, row, field)) cell->text = text;
}

void ListBox::SetTabItemText(short row, short field, BV::UniString&& text)
{
    if (ListCell* cell = Cell(State().list, row, field)) cell->text = std::move(text);
}

std::u16string_view ListBox::CellTextUnits(short row, short field) const
{
    const ListState& list = State().list;
    const ListCell* cell = Cell(list, row, field);
    return cell ? cell->text.Units() : std::u16string_view();
}

void ListBox::SetTabItemIcon(short row, short field, const Icon& icon)
{
    if (ListCell* cell = Cell(State().list, row, field)) cell->icon = icon;
}

Icon ListBox::GetTabItemIcon(short row, short field) const
{
    const ListState& list = State().list;
    const ListCell* cell = Cell(list, row, field);
    return cell ? cell->icon : Icon();
}

void ListBox::SelectItem(short row)
{
    ListState& list = State().list;
    // 0 names no row here, so SelectItem(AllItems) does nothing.
    if (const short at = list.Resolve(row)) list.rows[at - 1].selected = true;
}

void ListBox::DeselectItem(short row)
{
    ListState& list = State().list;
    // 0 deselects every row.
    if (row == AllItems) {
        for (ListRow& r : list.rows) r.selected = false;
        return;
    }
    if (const short at = list.Resolve(row)) list.rows[at - 1].selected = false;
}

short ListBox::GetSelectedCount() const
{
    short count = 0;
    for (const ListRow& r : State().list.rows) count = static_cast<short>(count + (r.selected ? 1 : 0));
    return count;
}

short ListBox::NextSelected(short after) const
{
    // With rows 2 and 5 selected, NextSelected(0) gives 2, NextSelected(2) gives 5 and
    // NextSelected(5) gives 0; a negative start also begins at row 1.
    const ListState& list = State().list;
    // An int, so that the loop ends after row 32767 instead of wrapping.
    for (int row = after < 0 ? 1 : after + 1; row <= list.RowCount(); ++row)
        if (list.rows[row - 1].selected) return static_cast<short>(row);
    return 0;
}

// The kind check lives in ListBox's constructor, which accepts only MultiSelList items.
MultiSelListBox::MultiSelListBox(const Panel& panel, short item) : ListBox(panel, item) {}
MultiSelListBox::~MultiSelListBox() = default;

}  // namespace TQ
