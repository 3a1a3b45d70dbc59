// Showing the file dialog, and building it.
#include "controls/dialogs/choosers/file_dialog.h"

#include "controls/dialogs/choosers/existing_folders.h"
#include "controls/dialogs/choosers/file_choose_texts.h"
#include "toolkit/theme.h"
#include "xwin/window_maker.h"

#include <cstring>

namespace {

// The heights, and the places that count from the bottom, are without the extra panel.
constexpr sSize kDialogSize{500, 350};
constexpr sSize kMinSize{350, 300};
constexpr int kListTop = 24;
// The 80 held back from the panel's height covers the 24 above the list and the name line below
// it, which starts at -50.
constexpr int kListHeight = -80;
constexpr int kNameLineTop = -50;
// An extra panel shifts the lines above it by its own height. One 40 high starts at -58, with the
// name line at -90 and the list's height at -120.
constexpr int kExtraPanelTop = -18;

constexpr int kNameLineHeight = 22;
constexpr int kLabelWidth = 80;
// The 280 held back covers the label's 80 and the filter box's 190, and the remaining 10 keep the
// two fields apart.
constexpr int kNameFieldWidth = -280;
constexpr int kFilterBoxWidth = 190;

// The data of the entry for all files. FilterAt returns null for it, as for any negative index.
constexpr int kNoFilter = -1;
constexpr int kNoPicture = -1;

// A filter needs both a name and a pattern to appear in the box.
bool IsOffered(const sFileFilter* filter)
{
    return filter && !filter->name.IsNull() && !filter->pattern.IsNull();
}

sSize DialogSizeFor(const sFileChooseDesc& descriptor)
{
    const cFileChooseExtraPanel* const panel = descriptor.extraPanel;
    if (!panel)
        return kDialogSize;
    // The panel can widen the dialog but not narrow it, while its height is always added. A panel
    // of 600 by 40 gives 600 by 390, and one of 300 by 40 gives 500 by 390.
    return {std::max(kDialogSize.width, panel->GetPanelWidth()), kDialogSize.height + panel->GetPanelHeight()};
}

bool ShowFileDialog(cChildElement* owner, const char* title, sFileChooseDesc& descriptor, eFileChooseMode mode)
{
    const sSize size = DialogSizeFor(descriptor);
    // Without an owner nothing is shown, and the answer is the same as for a cancelled dialog.
    return owner &&
           owner->RunModal(title, size.width, size.height, std::make_unique<cFileChooseDialog>(descriptor, mode),
                           true) == cChooserForm::kAccepted;
}

} // namespace

bool ShowFileOpenDialog(cChildElement* owner, const char* title, sFileChooseDesc& descriptor)
{
    return ShowFileDialog(owner, title, descriptor, eFileChooseMode::Open);
}

bool ShowFileSaveDialog(cChildElement* owner, const char* title, sFileChooseDesc& descriptor)
{
    return ShowFileDialog(owner, title, descriptor, eFileChooseMode::Save);
}

bool ShowFileOpenDialogTopLevel(cWindowMaker& maker, const char* title, sFileChooseDesc& descriptor)
{
    const sSize size = DialogSizeFor(descriptor);
    auto dialog = std::make_unique<cFileChooseDialog>(descriptor, eFileChooseMode::Open);
    return maker.RunModalWindow(title, size.width, size.height, std::move(dialog), nullptr, true) ==
           cChooserForm::kAccepted;
}

const char* cFileChooseDialog::GetStringSection() const
{
    return filechoose::kSection;
}

void cFileChooseDialog::OnCreate()
{
    cCustomForm::OnCreate();
    const int extraHeight = m_descriptor.extraPanel ? m_descriptor.extraPanel->GetPanelHeight() : 0;
    SetMinSize(kMinSize.width, kMinSize.height + extraHeight);
    AddPlaceBar();

    cPanelChild& panel = *GetClientPanel();
    panel.AddChild(&m_navigationBar, 0, 0, -1, cNavigationChild::kHeight);
    // The labels and the provider have to be in place before NavigateInitial sets the first path.
    m_reader.SetRootLabels(GetString(filechoose::kHomeFolder), GetString(filechoose::kFileSystem));
    m_navigationBar.SetProvider(&m_reader);
    m_navigationBar.SetBarColour(ThemeColour(kColourEdit), true);
    panel.AddChild(&m_list, 0, kListTop, -1, kListHeight - extraHeight);
    m_list.SetMultiSelect(AllowsSeveral());
    // This attaches the filter box, which resets its selection, so it has to come before
    // OfferFilters.
    AddNameLine(kNameLineTop - extraHeight);
    if (m_descriptor.extraPanel)
        panel.AddChild(m_descriptor.extraPanel, 0, kExtraPanelTop - extraHeight, -1, extraHeight);
    OfferFilters();
    AddButtons(GetString(m_saving ? filechoose::kSave : filechoose::kOpen), m_saving ? kImageSave : kImageOpen,
               GetString(filechoose::kCancel));

    // Files from an earlier use of the descriptor are dropped here, so they are gone even if the
    // user cancels.
    m_descriptor.furtherFiles.Clear();
    // Navigation starts last, once the list, the name field and the pattern are ready for the
    // folder's contents.
    NavigateInitial();
}

void cFileChooseDialog::AddPlaceBar()
{
    AddTitleToolBar(m_placeBar);
    m_placeBar.SetButton(kHomeButton, GetString(filechoose::kHome), kImageHome);
    m_placeBar.SetButton(kPlacesButton, GetString(filechoose::kPlaces), kImagePlaces);
    if (m_saving)
        m_placeBar.SetButton(kNewFolderButton, GetString(filechoose::kNewFolder), kImageNewFolder);
    m_placeBar.SetButtonsFocusable(false);
}

void cFileChooseDialog::AddNameLine(int y)
{
    cPanelChild& panel = *GetClientPanel();
    panel.AddChild(&m_nameLabel, 0, y, kLabelWidth, kNameLineHeight);
    m_nameLabel.SetText(GetString(filechoose::kFileName), eTextAlign::Left, false);
    m_nameLabel.SetBackgroundColour(ThemeColour(kColourPanel));
    m_nameLabel.SetFrameColour(ThemeColour(kColourPanel));
    panel.AddChild(&m_nameField, kLabelWidth, y, kNameFieldWidth, kNameLineHeight);
    m_nameField.SetText(m_descriptor.name.text);
    panel.AddChild(&m_filterBox, -kFilterBoxWidth - 1, y, kFilterBoxWidth, kNameLineHeight);
    m_filterBox.SetEditable(false);
}

const sFileFilter* cFileChooseDialog::FilterAt(int64_t index) const
{
    const auto filters = m_descriptor.filters.Span();
    // The signed size lets a negative or too large 64-bit index be rejected before it is used.
    return index >= 0 && index < std::ssize(filters) ? &filters[index] : nullptr;
}

// An item's id and its data are its filter's index.
void cFileChooseDialog::OfferFilters()
{
    // The null that FilterAt returns past the last filter ends the loop. Skipped filters still use
    // up their index, so ids in the box can have gaps.
    for (int index = 0; const sFileFilter* const filter = FilterAt(index); ++index) {
        if (!IsOffered(filter))
            continue;
        const bool first = m_filterBox.IsEmpty();
        m_filterBox.SetItem(index, filter->name.text, index, kNoPicture);
        // The first offered filter is preselected without an action, as a fallback in case the
        // index from the descriptor has no item.
        if (first) {
            m_pattern = filter->pattern;
            m_filterBox.Select(index, false);
        }
    }
    // With no usable filter, the box gets a single entry and m_pattern keeps its initial value,
    // which matches all files.
    if (m_filterBox.IsEmpty())
        m_filterBox.SetItem(0, GetString(filechoose::kAllFiles), kNoFilter, kNoPicture);

    if (!IsOffered(FilterAt(m_descriptor.filterIndex)))
        m_descriptor.filterIndex = 0;
    // If filter 0 is not offered but filter 1 is, an unusable index becomes 0, this call fails for
    // lack of an item, and filter 1 stays selected. Otherwise the selection is posted like a
    // user's choice. The cast cannot cut off a valid index, as FilterAt has just checked it or it
    // was set to 0.
    m_filterBox.Select(static_cast<int>(m_descriptor.filterIndex), true);
}

// Tries the descriptor's folder, then the folder in its name, then home. In the first case the
// field keeps the name as it was given.
void cFileChooseDialog::NavigateInitial()
{
    if (IsFolder(m_descriptor.folder.text)) {
        NavigateTo(m_descriptor.folder.text);
    } else if (const _guardchar<char> folder = ExistingParentOf(m_descriptor.name.text); !folder.IsNull()) {
        // A folder was found, so the name contains a '/' and strrchr cannot return null. For
        // "/tmp/a.txt" the field shows "a.txt" and the dialog opens "/tmp".
        m_nameField.SetText(std::strrchr(m_descriptor.name.text, '/') + 1);
        NavigateTo(folder.text);
    } else {
        GoHome();
    }
}
