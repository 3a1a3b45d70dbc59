#include "picture/properties/win_exe_props.h"

#include "picture/fitted_loading.h"
#include "picture/formats/icons/icon_image.h"
#include "picture/properties/pe_version.h"
#include "picture/stream_reader.h"
#include "system/io/file_io_sub_range.h"

namespace {

constexpr int32_t kVersionResourceId = 1;
// Each try can cost a parse of 64 KiB, and a small file can list thousands of languages.
constexpr size_t kMostVersionLanguages = 256;
constexpr uint32_t kWhite = 0xFFFFFFFF;

struct sIconChoice {
    sResLangEntry entry;
    sPictSize size;

    void KeepLarger(const sIconChoice& other)
    {
        if (double(other.size.width) * other.size.height > double(size.width) * size.height)
            *this = other;
    }
};

// The largest image that is less than twice the box, or else the largest of all.
sIconChoice ChooseIcon(cFileIOTarget& stream, const ResourcesById& icons, sPictSize box)
{
    sIconChoice largest, bestFit;
    for (const auto& [id, languages] : icons) {
        if (languages.empty())
            continue;
        cFileIOSubRange window(&stream, languages[0].fileOffset, languages[0].size);
        sPictInfo info;
        if (!cPictIconImage().ReadInfo(&window, &info))
            continue;
        const sIconChoice image{languages[0], {info.width, info.height}};
        largest.KeepLarger(image);
        if (info.width / 2 < box.width && info.height / 2 < box.height)
            bestFit.KeepLarger(image);
    }
    return bestFit.size.IsEmpty() ? largest : bestFit;
}

} // namespace

bool IsWinExeWithResources(cFileIOTarget* stream)
{
    if (!stream)
        return false;
    cStreamReader in(*stream);
    return ReadPeHeaders(in).has_value();
}

bool cWinExeProps::Read(cFileIOTarget* stream, bool)
{
    if (!stream)
        return false;
    cStreamReader in(*stream);
    const auto headers = ReadPeHeaders(in);
    sPeResources resources;
    if (!headers || !ReadPeResources(in, *headers, resources))
        return false;

    ReadVersion(in, resources.versions);
    if (headers->timeStamp != 0) {
        sDateTime linked;
        SecondsToDateTime(headers->timeStamp & INT32_MAX, linked);
        SetStampProp(kFilePropBuildTime, linked);
    }
    if (!ThumbnailBox().IsEmpty())
        ReadIcon(*stream, resources.icons);
    return true;
}

void cWinExeProps::ReadVersion(cStreamReader& in, const ResourcesById& versions)
{
    const auto* languages = versions.Find(kVersionResourceId);
    std::optional<VersionTexts> texts;
    for (size_t i = 0; languages && !texts && i < std::min(languages->size(), kMostVersionLanguages); ++i)
        texts = ReadVersionTexts(in, (*languages)[i].fileOffset);
    if (!texts)
        return;

    const auto store = [&](int id, const char* key) {
        const auto* text = texts->Find(key);
        return text && SetStringProp(id, text->Text());
    };
    store(store(kFilePropProductName, "ProductName") ? kFilePropDescription : kFilePropProductName, "FileDescription");
    store(kFilePropCompany, "CompanyName");
    store(kFilePropCopyright, "LegalCopyright");
    if (!store(kFilePropVersion, "ProductVersion"))
        store(kFilePropVersion, "FileVersion");
}

void cWinExeProps::ReadIcon(cFileIOTarget& stream, const ResourcesById& icons)
{
    const sIconChoice chosen = ChooseIcon(stream, icons, ThumbnailBox());
    if (chosen.size.IsEmpty())
        return;
    cFileIOSubRange window(&stream, chosen.entry.fileOffset, chosen.entry.size);
    cPictIconImage image;
    cPictDummy icon;
    if (LoadFrameIntoBox(image, window, 0, chosen.size, icon, ThumbnailBox(), kWhite))
        SetPictureProp(kFilePropThumbnail, &icon);
}
