// The texts of the file dialog and of the form that names a new folder.
#pragma once

namespace filechoose {

inline constexpr char kSection[] = "wisp::filechoose";

enum eText {
    kFolderNameCue = 0,
    kAccept = 1,
    kCancel = 2,
    kFolderNameTitle = 3,
    kHome = 4,
    kPlaces = 5,
    kNewFolder = 6,
    kName = 7,
    kDate = 8,
    kType = 9,
    kSize = 10,
    kFileName = 11,
    kAllFiles = 12,
    kSave = 13,
    kOpen = 14,
    kSaveHere = 15,
    kFileFolder = 16,
    kFile = 17,
    kFileSystem = 18,
    kFileExists = 19,
    kCannotCreateFolder = 21,
    kSpecialObjectExists = 22,
    kFilter = 23,
    kCustom = 24,
    kHomeFolder = 25,
};

} // namespace filechoose
