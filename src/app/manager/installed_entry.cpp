#include "app/manager/installed_entry.h"

#include "app/core/installed_records.h"
#include "base/text/date_text.h"
#include "picture/properties/file_object_props.h"
#include "system/files/file_system.h"
#include "system/io/file_io.h"

// 0xAARRGGBB words, top row first.
std::span<const unsigned char> SmallPackagePixels();
std::span<const unsigned char> LargePackagePixels();

namespace {

_guardchar<char> ReadInstallDate(const cInstalledRecord& record)
{
    char text[100] = "";
    if (const auto seconds = record.GetInteger(kInstallTimeField))
        FormatDateTimeDMYText(static_cast<int32_t>(*seconds), text, sizeof text);
    return text;
}

std::vector<sControlLink> ReadControlLinks(const cInstalledRecord& record)
{
    for (std::vector<sControlLink> links;;) {
        sControlLink link{record.GetString(kLauncherNameField, links.size()),
                          record.GetString(kLauncherCommandField, links.size())};
        if (link.name.IsEmpty() || link.command.IsEmpty())
            return links;
        links.push_back(std::move(link));
    }
}

bool ReadThumbnail(const char* path, int side, cPicture& picture)
{
    // Opening a pipe would block.
    cFileIO file;
    if (GetPathType(path) != ePathType::File || !file.Open(path, kFileRead))
        return false;
    const auto properties = CreateFileObjectProps(&file);
    if (!properties)
        return false;
    properties->SetThumbnailBox(side, side);
    if (!file.Seek(0) || !properties->Read(&file, true))
        return false;
    const cPictDummy* const thumbnail = properties->PictureProp(kFilePropThumbnail);
    return thumbnail && thumbnail->Pixels() &&
           picture.SetPixels(thumbnail->Pixels(), thumbnail->Width(), thumbnail->Height(), gPictureTopDown);
}

cPicture ReadIcon(const char* path, int side, std::span<const unsigned char> defaultPixels)
{
    cPicture icon;
    if (!ReadThumbnail(path, side, icon))
        icon.SetPixels(reinterpret_cast<const unsigned int*>(defaultPixels.data()), side, side, false);
    return icon;
}

} // namespace

std::optional<sInstalledEntry> ReadInstalledEntry(const char* id)
{
    const cInstalledRecord record(id);
    const auto version = record.GetInteger(kVersionField);
    if (!version)
        return std::nullopt;
    const auto iconPath = record.GetString(kIconField);
    return sInstalledEntry{
        .id = id,
        .name = record.GetString(kNameField),
        .icon16 = ReadIcon(iconPath.Text(), 16, SmallPackagePixels()),
        .icon48 = ReadIcon(iconPath.Text(), 48, LargePackagePixels()),
        .version = *version,
        .newest = {},
        .installDate = ReadInstallDate(record),
        .publisher = record.GetString(kPublisherUrlField),
        .support = record.GetString(kSupportUrlField),
        .updates = record.GetString(kUpdatesUrlField),
        .controlLinks = ReadControlLinks(record),
    };
}
