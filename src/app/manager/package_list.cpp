/*
 * Lists the installed packages in a table and owns the entries behind its rows. Build sets up the
 * columns and colours once; SetEntries then replaces all rows, icons and entries together. A row's
 * number is also its index in m_entries and its key in m_icons, and EntryAt and RowOf depend on
 * that, so rows must not be sorted or removed on their own.
 */
#include "app/manager/package_list.h"

#include "app/look/package_style.h"
#include "app/manager/manager_texts.h"

namespace {

// StyleHeader walks from the first to the last of these, so the numbers must stay without gaps.
enum eColumn { kColumnName = 1, kColumnDate, kColumnVersion, kColumnUpdate };

constexpr sColour kUpdateMarkColour = 0xD4A76C;
constexpr sColour kSelectionColour = 0xF7EEE1;
constexpr sColour kFocusedSelectionColour = 0xF0DDC2;
constexpr sColour kHoveredHeaderColour = 0xF8F8F8;
constexpr sColour kPressedHeaderColour = 0xF1EBE5;
constexpr int kRowSpacing = 10;
constexpr int kTextIndent = 3;
// The other columns, the dividers, the frame and a scroll bar.
constexpr int kRoomBesideUpdateColumn = 540;

void Flatten(cButtonChild& button)
{
    button.SetFrameStyle(eButtonFrame::FlatAtRest, false);
    button.SetFrameColour(kWhite, false);
}

} // namespace

void cPackageList::Build()
{
    // The column has to exist before it can be given a colour.
    const auto addColumn = [&](eColumn column, const char* title, int width, sColour colour) {
        AddColumn(column, title, width, eTextAlign::Left);
        SetColumnTextColour(column, colour, false);
    };
    addColumn(kColumnName, GetString(kManagerTextNameColumn), 285, kPackageTextColour);
    addColumn(kColumnDate, GetString(kManagerTextDateColumn), 125, kMutedTextColour);
    addColumn(kColumnVersion, GetString(kManagerTextVersionColumn), 100, kMutedTextColour);
    // Takes the width that is left. The three columns before it use 285 + 125 + 100 = 510, and the
    // other 30 of the 540 are for dividers, frame and scroll bar. GetWidth must therefore already
    // give the final width.
    addColumn(kColumnUpdate, "", GetWidth() - kRoomBesideUpdateColumn, kUpdateMarkColour);
    SetColumnFont(kColumnName, GetBoldFont(false));
    StyleHeader();

    SetColours(kPackageTextColour, kWhite, kWhite, false);
    SetFocusFrameColour(kPackageAccentColour, false);
    SetRowSpacing(kRowSpacing);
    SetTextIndent(kTextIndent, false);
    SetFullRowSelect(true, false);
    SetSelectionColours(kFocusedSelectionColour, kSelectionColour, false);
    SetPictureMaps(&m_icons, nullptr, nullptr);
}

// Needs the columns that Build has added, since it fetches the header button of each one.
void cPackageList::StyleHeader()
{
    cHeaderChild& header = GetHeader();
    header.SetDividerColours(kWhite, kWhite);
    Flatten(header.GetFillerButton());
    for (int column = kColumnName; column <= kColumnUpdate; ++column) {
        cButtonChild& button = *header.GetColumnButton(column);
        Flatten(button);
        button.SetStateFillColours(kButtonHovered, kHoveredHeaderColour, kHoveredHeaderColour);
        button.SetStateFillColours(kButtonPressed, kPressedHeaderColour, kPressedHeaderColour);
        button.SetDisabledTextColour(kMutedTextColour, false);
        button.Disable(false);
    }
}

void cPackageList::SetEntries(std::vector<sInstalledEntry> entries)
{
    // The rows and icons of the old entries go before the entries themselves, because the icons
    // were set from pictures inside them. The new rows are added after the move, when the entries
    // have reached their final addresses.
    BeginUpdate();
    DeleteAllRows();
    m_icons.Clear();
    m_entries = std::move(entries);
    for (int row = 0; sInstalledEntry & entry : m_entries)
        AddEntryRow(row++, entry);
    EndUpdate(true);
}

// Must be given the element inside m_entries and not a copy, as the address of its icon is passed
// on.
void cPackageList::AddEntryRow(int row, sInstalledEntry& entry)
{
    m_icons.SetPicture(row, &entry.icon16);
    SetCellText(row, kColumnName, entry.name.Text(), row);
    SetCellText(row, kColumnDate, entry.installDate.Text());
    SetCellText(row, kColumnVersion, FormatVersion(entry.version).Text());
    // Without an update the cell is left unset.
    if (entry.HasUpdate())
        SetCellText(row, kColumnUpdate, GetString(kManagerTextUpdateAvailable));
}

// A negative row, such as the -1 of RowOf, gives null like one past the end.
sInstalledEntry* cPackageList::EntryAt(int row)
{
    return row >= 0 && row < std::ssize(m_entries) ? &m_entries[row] : nullptr;
}

int cPackageList::RowOf(const char* id) const
{
    const auto found = std::ranges::find_if(m_entries, [&](const sInstalledEntry& entry) { return entry.id == id; });
    return found == m_entries.end() ? -1 : static_cast<int>(found - m_entries.begin());
}
