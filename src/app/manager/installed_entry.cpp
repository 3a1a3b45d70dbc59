/*
 * Builds the manager window's entry for one package from its installed record. ReadInstalledEntry
 * looks for the version first and gives up without one, before any icon is decoded. The helpers
 * then turn the remaining fields into a date text, a list of program links and two icon sizes. A
 * missing date or icon does not fail the entry: the date stays empty and built-in pixels take the
 * icon's place.
 */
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

// The number of links found so far is also the index of the next one to read. The first index with
// an empty name or command ends the list, so of records 0, 1 and 3 just 0 and 1 are returned.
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

constexpr int kSmallIconSide = 16, kLargeIconSide = 48;

bool ReadThumbnail(const char* path, int side, cPictBase& picture)
{
    // Opening a pipe would block.
    cFileIO file;
    if (GetPathType(path) != ePathType::File || !file.Open(path, kFileRead))
        return false;
    return ReadFileThumbnail(&file, side, picture);
}

bool SetIcon(cPicture& icon, const cPictBase& picture)
{
    return icon.SetPixels(picture.Pixels(), picture.Width(), picture.Height(), gPictureTopDown);
}

// The data must hold side * side words of four bytes, which is 1024 bytes for side 16 and 9216 for
// side 48.
void SetDefaultIcon(cPicture& icon, int side, std::span<const unsigned char> defaultPixels)
{
    icon.SetPixels(reinterpret_cast<const unsigned int*>(defaultPixels.data()), side, side, false);
}

// Both sizes come from one decode of the file, which may take a while.
std::pair<cPicture, cPicture> ReadIcons(const char* path)
{
    cPicture small, large;
    cPictDummy thumbnail, reduced;
    // The thumbnail is kept after this, as the small icon is reduced from it.
    const bool read = ReadThumbnail(path, kLargeIconSide, thumbnail) && SetIcon(large, thumbnail);
    if (!read)
        SetDefaultIcon(large, kLargeIconSide, LargePackagePixels());
    // If the large icon failed, the small one falls back too without touching the thumbnail, so
    // both show the same picture. If just the reduction fails, the large icon stays the package's
    // own.
    if (!read || !cPictBase::FitInto(thumbnail, reduced, kSmallIconSide, kSmallIconSide, 0) || !SetIcon(small, reduced))
        SetDefaultIcon(small, kSmallIconSide, SmallPackagePixels());
    return {std::move(small), std::move(large)};
}

} // namespace

std::optional<sInstalledEntry> ReadInstalledEntry(const char* id)
{
    const cInstalledRecord record(id);
    const auto version = record.GetInteger(kVersionField);
    if (!version)
        return std::nullopt;
    auto [icon16, icon48] = ReadIcons(record.GetString(kIconField).Text());
    return sInstalledEntry{
        .id = id,
        .name = record.GetString(kNameField),
        .icon16 = std::move(icon16),
        .icon48 = std::move(icon48),
        .version = *version,
        .newest = {},
        .installDate = ReadInstallDate(record),
        .publisher = record.GetString(kPublisherUrlField),
        .support = record.GetString(kSupportUrlField),
        .updates = record.GetString(kUpdatesUrlField),
        .controlLinks = ReadControlLinks(record),
    };
}
