// The modal dialog that picks an existing folder, or creates one. For the GUI thread.
#pragma once

#include "base/guardchar.h"

class cChildElement;
class cPictureMap;

// Lets the caller give folders labels and icons of its own.
class cFolderChooseHook
{
public:
    virtual ~cFolderChooseHook() = default;

    virtual void AdjustPictures(cPictureMap& /*treePictures*/) {}
    // With true, a label that is not null and a picture id that is not negative replace the folder's own.
    virtual bool DescribeFolder(const char* path, _guardchar<char>& label, int& pictureId) = 0;
};

struct sFolderChooseOptions {
    bool offerNewFolder = true;
    bool showHidden = false;
    cFolderChooseHook* hook = nullptr;
};

// `path` names the folder to show first, or a file in it. With true it holds the chosen folder; with false, nothing of
// use.
bool ShowFolderChooseDialog(cChildElement* owner, const char* title, _guardchar<char>& path,
                            const sFolderChooseOptions* options = nullptr);
