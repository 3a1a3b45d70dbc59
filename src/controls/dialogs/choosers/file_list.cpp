#include "controls/dialogs/choosers/file_list.h"

#include "base/text/formatted.h"
#include "controls/dialogs/choosers/file_choose_texts.h"
#include "controls/theme_pictures.h"
#include "system/files/wildcard.h"

namespace {

enum eColumn { kNameColumn = 1, kDateColumn = 2, kTypeColumn = 3, kSizeColumn = 4 };

constexpr struct {
    eColumn id;
    filechoose::eText title;
    int width;
    eTextAlign align;
} kColumns[] = {
    {kNameColumn, filechoose::kName, 190, eTextAlign::Left},
    {kDateColumn, filechoose::kDate, 120, eTextAlign::Left},
    {kTypeColumn, filechoose::kType, 70, eTextAlign::Left},
    {kSizeColumn, filechoose::kSize, 80, eTextAlign::Right},
};

// In the order in which the types sort.
enum eKind { kFileSystemKind, kFolderKind, kFileKind, kOtherKind, kDriveKind };
constexpr int kIconOfKind[] = {kImageFileSystem, kImageFolder, kImageFile, kImageOtherObject, kImageDrive};

constexpr sColour kHiddenEntryColour = 0x808080;
constexpr int kCellTextSize = 32;
constexpr int kBytesPerKB = 1024;

eKind KindOf(const sDirListingEntry& entry)
{
    // Types that only the listings of other systems have.
    constexpr ePathType kFileSystemType{8};
    constexpr ePathType kDriveType{10};

    if (entry.type == ePathType::File)
        return kFileKind;
    if (entry.type == ePathType::Directory || entry.type == ePathType::Root)
        return kFolderKind;
    return entry.type == kFileSystemType ? kFileSystemKind : entry.type == kDriveType ? kDriveKind : kOtherKind;
}

filechoose::eText TypeTextOf(eKind kind)
{
    return kind == kFileKind     ? filechoose::kFile
           : kind == kFolderKind ? filechoose::kFileFolder
                                 : filechoose::kFileSystem;
}

const _guardchar<char>& ShownNameOf(const sDirListingEntry& entry)
{
    return entry.label.IsEmpty() ? entry.name : entry.label;
}

uint64_t FileDateSortKey(const sDateTime& date)
{
    uint64_t key = date.year;
    for (const uint8_t field : {date.month, date.day, date.hour, date.minute, date.second})
        key = key << 8 | field;
    return key;
}

// The cells hold their keys themselves, so that sorting never looks into a listing.
uint64_t FileValueSortKey(const uint64_t& value)
{
    return value;
}

std::unique_ptr<cListViewSortProvider> MakeSortProvider(eColumn column)
{
    if (column == kNameColumn)
        return std::make_unique<cListViewNameSortProvider>();
    auto byValue = std::make_unique<cListViewU64PramSortProvider>();
    byValue->SetKeyFunction(FileValueSortKey);
    return byValue;
}

} // namespace

void cFileListChild::OnCreate()
{
    for (const auto& column : kColumns) {
        AddColumn(column.id, GetString(column.title), column.width, column.align);
        SetColumnSortProvider(column.id, MakeSortProvider(column.id));
    }
    SetPictureMaps(&ThemePictures(), nullptr, nullptr);
    SetFullRowSelect(true, false);
}

void cFileListChild::SetListing(cDirListing listing)
{
    DeleteAllRows();
    m_listing = std::move(listing);
}

void cFileListChild::Fill(const sSelector& selector, bool sorted, const char* selectName)
{
    DeleteAllRows();
    BeginUpdate();
    int selected = kNoRow;
    for (int row = 0; const sDirListingEntry* const entry = GetEntry(row); ++row) {
        const bool filteredOut =
            IsFile(row) && selector.pattern && !MatchWildcardList(entry->name.Text(), selector.pattern);
        if (filteredOut || (entry->hidden && !selector.showHidden))
            continue;
        AddEntry(row, *entry);
        if (selectName && ShownNameOf(*entry) == selectName)
            selected = row;
    }
    if (sorted) {
        // Header clicks leave their directions behind.
        for (const eColumn column : {kNameColumn, kTypeColumn}) {
            SetColumnSortAscending(column, true);
            SortByColumn(column);
        }
    }
    EndUpdate(true);
    SelectRow(selected);
}

void cFileListChild::AddEntry(int row, const sDirListingEntry& entry)
{
    const eKind kind = KindOf(entry);
    char date[kCellTextSize] = "";
    if (const sDateTime& when = entry.modified; when.year != 0)
        PrintFormatted(date, sizeof date, "%02d.%02d.%04d %02d:%02d:%02d", when.day, when.month, when.year, when.hour,
                       when.minute, when.second);
    char size[kCellTextSize] = "";
    if (kind == kFileKind)
        PrintFormatted(size, sizeof size, "%lld KB", static_cast<long long>(entry.size / kBytesPerKB));

    SetCellText(row, kNameColumn, ShownNameOf(entry).Text(), kIconOfKind[kind], row);
    SetCellText(row, kDateColumn, date, kNoIcon, FileDateSortKey(entry.modified));
    SetCellText(row, kTypeColumn, kind == kOtherKind ? "" : GetString(TypeTextOf(kind)), kNoIcon, kind);
    SetCellText(row, kSizeColumn, size, kNoIcon, entry.size);
    if (entry.hidden)
        for (const auto& column : kColumns)
            SetCellTextColour(row, column.id, kHiddenEntryColour);
}

_guardchar<char> cFileListChild::GetEntryPath(int row) const
{
    _guardchar<char> path;
    m_listing.GetEntryPath(row, path);
    return path;
}

bool cFileListChild::IsFile(int row) const
{
    const sDirListingEntry* const entry = GetEntry(row);
    return entry && KindOf(*entry) == kFileKind;
}

bool cFileListChild::CanEnter(int row) const
{
    const sDirListingEntry* const entry = GetEntry(row);
    return entry && KindOf(*entry) != kFileKind && KindOf(*entry) != kOtherKind;
}
