#pragma once

#include "controls/dialogs/choosers/chooser_form.h"
#include "controls/dialogs/choosers/file_list.h"
#include "controls/dialogs/choosers/folder_reader.h"
#include "controls/dialogs/file_choose.h"
#include "controls/navigation/navigation_bar.h"
#include "toolkit/widgets/static_element.h"

enum class eFileChooseMode { Open = 0, Save = 1 };

// The form behind file_choose.h. While a folder is being read, what would act on the old one is ignored.
// For the GUI thread.
class cFileChooseDialog : public cChooserForm
{
public:
    // The descriptor is borrowed.
    cFileChooseDialog(sFileChooseDesc& descriptor, eFileChooseMode mode)
        : m_descriptor(descriptor), m_saving(mode == eFileChooseMode::Save)
    {}

    bool NavigateTo(const char* path) { return m_navigationBar.SetPath(path); }

    const char* GetStringSection() const override;
    void OnCreate() override;
    bool OnOK() override;
    bool OnAction(cChildElement* sender, cChildAction* action) override;

private:
    enum ePlaceButton { kHomeButton = 1, kPlacesButton = 2, kNewFolderButton = 3 };

    static constexpr char kAllFilesPattern[] = "*";

    // ---- Building it (file_dialog.cpp)

    void AddPlaceBar();
    void AddNameLine(int y);
    void OfferFilters();
    void NavigateInitial();
    // Null for an index that names none.
    const sFileFilter* FilterAt(int64_t index) const;

    // ---- Browsing (file_dialog_browse.cpp)

    bool IsReading() const { return m_navigationBar.GetState() == eNavigationState::Busy; }
    void FillList(bool sorted, const char* selectName = nullptr);
    void ApplyPattern(const char* pattern);
    void OnFilterChosen();
    void OnFolderRead();
    void OnPlaceButton(int button);
    bool OnListAction(const cChildAction& action);
    void GoHome();
    void ShowPlaces();
    void Refresh();
    void OpenRow(int row);
    void RunContextMenu(sPoint at);
    void CreateNewFolder();

    // ---- Choosing (file_dialog_accept.cpp)

    bool AllowsSeveral() const { return !m_saving && m_descriptor.multipleChoice; }
    void ApplyTypedPattern(const char* pattern);
    bool AcceptTypedPath(const char* typed);
    void ShowSelectedName(int row);
    bool AcceptShownSelection(const _guardchar<char>& typed);
    int FirstSelectedFile() const;
    void AcceptRowAndSelection(int row);
    void Accept(const char* path, _chainlist<_guardchar<char>> furtherFiles = {});
    void FinishAccept();

    sFileChooseDesc& m_descriptor;
    const bool m_saving;
    _guardchar<char> m_pattern = kAllFilesPattern;
    // The name that the field shows for the selected file, and that file's path.
    _guardchar<char> m_shownName;
    _guardchar<char> m_shownPath;

    cToolBarChild m_placeBar;
    cNavigationChild m_navigationBar;
    cFileListChild m_list;
    cStaticElement m_nameLabel;
    cEditChild m_nameField;
    cComboBoxChild m_filterBox;
    cFileChooseListFolder m_reader; // goes before the bar that it reports to
};
