// The modal dialog that picks a file to open or names one to save. For the GUI thread.
#pragma once

#include "base/buffers.h"
#include "base/chainlist.h"
#include "toolkit/element.h"

class cWindowMaker;

// Without a name or a pattern it is not offered.
struct sFileFilter {
    _guardchar<char> name;
    _guardchar<char> pattern;          // wildcards, separated by ';'
    _guardchar<char> defaultExtension; // without the dot; a name to save gets it unless it ends so
};

// The caller's own controls, between the name line and the buttons.
class cFileChooseExtraPanel : public cChildElement
{
public:
    // False keeps the dialog open.
    virtual bool CanAccept() = 0;
    virtual int GetPanelWidth() const = 0;
    virtual int GetPanelHeight() const = 0;
};

struct sFileChooseDesc {
    // The name offered at first, which may have a folder; afterwards the chosen path.
    _guardchar<char> name;
    // Where to start. Failing that it is the name's folder, or else the home folder.
    _guardchar<char> folder;
    // The filter selected at first; afterwards the one chosen last.
    int64_t filterIndex = 0;
    // A typed pattern is shown under the filter's name.
    bool labelCustomWithFilterName = false;
    // For opening only.
    bool multipleChoice = false;
    _classbuf<sFileFilter> filters;
    bool showHidden = false;
    // The paths of a multiple choice after the first.
    _chainlist<_guardchar<char>> furtherFiles;
    cFileChooseExtraPanel* extraPanel = nullptr;
};

// True when the user chose a file. Saving does not ask about an existing file: that is for the caller.
bool ShowFileOpenDialog(cChildElement* owner, const char* title, sFileChooseDesc& descriptor);
bool ShowFileSaveDialog(cChildElement* owner, const char* title, sFileChooseDesc& descriptor);
bool ShowFileOpenDialogTopLevel(cWindowMaker& maker, const char* title, sFileChooseDesc& descriptor);
