#pragma once

#include "controls/dialogs/choosers/chooser_form.h"
#include "controls/dialogs/choosers/folder_tree.h"
#include "controls/edit/edit.h"

// The form behind folder_choose.h. For the GUI thread.
class cFolderChooseDialog : public cChooserForm
{
public:
    // The path is borrowed, and holds the current folder for as long as the dialog runs.
    cFolderChooseDialog(_guardchar<char>& path, const sFolderChooseOptions& options)
        : m_path(path), m_offersNewFolder(options.offerNewFolder), m_tree(options)
    {}

    const char* GetStringSection() const override { return "wisp::folderchoose"; }
    void OnCreate() override;
    bool OnOK() override;
    bool OnAction(cChildElement* sender, cChildAction* action) override;

private:
    void AddNewFolderButtons();
    void EnableNewFolderButtons(bool enable);
    void OpenInitialFolder();
    void OpenPath(const char* path);
    void SetCurrentPath(const char* path);
    void OnTreeAction(const cChildAction& action);
    void OnFolderChosen(cFolderTreeChild::cFolder& folder);
    void RunContextMenu(_guardchar<char> path, sPoint at);
    void NewFolder();

    _guardchar<char>& m_path;
    // The path as the field gives it back, which differs for a name that is not UTF-8.
    _guardchar<char> m_shownPath;
    const bool m_offersNewFolder;

    cToolBarChild m_titleBar;
    cToolBarChild m_newFolderBar;
    cFolderTreeChild m_tree;
    cEditChild m_pathField;
};
