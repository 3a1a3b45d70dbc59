#include "picture/properties/file_types.h"

#include "picture/picture_format.h"

#include <utility>

namespace {

// In the order of eFileType.
constexpr struct {
    const char* extension;
    const char* mimeType;
    const char* description;
} kNames[kFileTypeCount] = {
    {"exe", "application/x-msdownload", "Microsoft Application"},
    {"bmp", "image/bmp", "Bitmap Image File"},
    {"dcm", "application/dicom", "Digital Imaging and Communications in Medicine"},
    {"gif", "image/gif", "Graphics Interchange Format"},
    {"icns", "image/icns", "Apple Icon Image"},
    {"ico", "image/ico", "Windows Icon Image"},
    {"jpf", "image/jpf", "JPEG 2000 Image"},
    {"jp2", "image/jp2", "JPEG 2000 Image"},
    {"jpg", "image/jpeg", "JPEG Image"},
    {"pcx", "image/x-pcx", "PCX Image"},
    {"png", "image/png", "Portable Network Graphics"},
    {"ppm", "image/x-portable-pixmap", "Portable Pixmap Format"},
    {"tga", "image/x-tga", "Truevision TGA"},
    {"tiff", "image/tiff", "Tagged Image File Format"},
    {"pict", "image/x-image", "Generic Image"},
    {"arw", "image/x-sony-arw", "SONY Raw Image"},
    {"cr2", "image/x-canon-cr2", "CANON Raw Image"},
    {"crw", "image/x-canon-crw", "CANON Legacy Raw Image"},
    {"dng", "image/x-adobe-dng", "Digital Negative Format"},
    {"h3f", "image/x-hasselblad-h3f", "Hasselblad Raw Image"},
    {"iiq", "image/x-phaseone-iiq", "Phase One Raw Image"},
    {"mos", "image/x-mamiya-mos", "Mamiya Leaf Raw Image"},
    {"mrw", "image/x-minolta-mrw", "Minolta Raw Image"},
    {"nef", "image/x-nikon-nef", "NIKON Raw Image"},
    {"orf", "image/x-olympus-orf", "Olympus Raw Image"},
    {"pef", "image/x-pentax-pef", "PENTAX Raw Image"},
    {"raf", "image/x-fujifilm-raf", "Fujifilm Raw Image"},
    {"rwl", "image/x-panasonic-rwl", "Panasonic Raw Image"},
    {"srw", "image/x-samsung-srw", "SAMSUNG Raw Image"},
    {"tiff", "image/x-tiff-ep", "TIFF for Electronic Photography"},
    {"x3f", "image/x-sigma-x3f", "Sigma Raw Image"},
    {nullptr, "video/mp4", "QT/MP4"},
    {nullptr, "video/avi", "RIFF/AVI"},
};

constexpr std::pair<ePictFormat, eFileType> kTypesOfFormats[] = {
    {kPictFormatJPEG, kFileTypeJPEG}, {kPictFormatTIFF, kFileTypeTIFF},   {kPictFormatPNG, kFileTypePNG},
    {kPictFormatNEF, kFileTypeNEF},   {kPictFormatBMP, kFileTypeBMP},     {kPictFormatICO, kFileTypeICO},
    {kPictFormatJP2, kFileTypeJP2},   {kPictFormatJ2K, kFileTypeJPF},     {kPictFormatCR2, kFileTypeCR2},
    {kPictFormatGIF, kFileTypeGIF},   {kPictFormatICNS, kFileTypeICNS},   {kPictFormatCRW, kFileTypeCRW},
    {kPictFormatDNG, kFileTypeDNG},   {kPictFormatMOS, kFileTypeMOS},     {kPictFormatTIFF_EP, kFileTypeTIFF_EP},
    {kPictFormat3FR, kFileTypeH3F},   {kPictFormatRAF, kFileTypeRAF},     {kPictFormatRWL, kFileTypeRWL},
    {kPictFormatIIQ, kFileTypeIIQ},   {kPictFormatSRW, kFileTypeSRW},     {kPictFormatPEF, kFileTypePEF},
    {kPictFormatARW, kFileTypeARW},   {kPictFormatMRW, kFileTypeMRW},     {kPictFormatORF, kFileTypeORF},
    {kPictFormatX3F, kFileTypeX3F},   {kPictFormatTGA, kFileTypeTGA},     {kPictFormatPPM, kFileTypePPM},
    {kPictFormatPCX, kFileTypePCX},   {kPictFormatDICOM, kFileTypeDICOM}, {kPictFormatDICOMLegacy, kFileTypeDICOM},
};

} // namespace

const char* FileTypeExtension(unsigned type)
{
    return type < kFileTypeCount ? kNames[type].extension : nullptr;
}

const char* FileTypeMimeType(unsigned type)
{
    return type < kFileTypeCount ? kNames[type].mimeType : nullptr;
}

const char* FileTypeDescription(unsigned type)
{
    return type < kFileTypeCount ? kNames[type].description : nullptr;
}

int FileTypeCategory(int type)
{
    if (type == kFileTypeMP4 || type == kFileTypeAVI)
        return kFileCategoryVideo;
    return type > kFileTypeExe && type < kFileTypeCount ? kFileCategoryPicture : kFileCategoryOther;
}

eFileType FileTypeOfPictureFormat(int format)
{
    for (const auto& [known, type] : kTypesOfFormats)
        if (known == format)
            return type;
    return kFileTypeGeneric;
}
