// The kinds of file that can be described, with their names.
#pragma once

enum eFileType {
    kFileTypeExe,
    kFileTypeBMP,
    kFileTypeDICOM,
    kFileTypeGIF,
    kFileTypeICNS,
    kFileTypeICO,
    kFileTypeJPF,
    kFileTypeJP2,
    kFileTypeJPEG,
    kFileTypePCX,
    kFileTypePNG,
    kFileTypePPM,
    kFileTypeTGA,
    kFileTypeTIFF,
    kFileTypeGeneric,
    kFileTypeARW,
    kFileTypeCR2,
    kFileTypeCRW,
    kFileTypeDNG,
    kFileTypeH3F,
    kFileTypeIIQ,
    kFileTypeMOS,
    kFileTypeMRW,
    kFileTypeNEF,
    kFileTypeORF,
    kFileTypePEF,
    kFileTypeRAF,
    kFileTypeRWL,
    kFileTypeSRW,
    kFileTypeTIFF_EP,
    kFileTypeX3F,
    kFileTypeMP4,
    kFileTypeAVI,
    kFileTypeCount
};

enum eFileCategory { kFileCategoryOther = 0, kFileCategoryPicture = 1, kFileCategoryVideo = 3 };

// Null for an unknown type. The extension has no dot, and the video types have none.
const char* FileTypeExtension(unsigned type);
const char* FileTypeMimeType(unsigned type);
const char* FileTypeDescription(unsigned type);
int FileTypeCategory(int type);

eFileType FileTypeOfPictureFormat(int format);
