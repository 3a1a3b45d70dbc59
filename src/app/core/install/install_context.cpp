#include "app/core/install/install_context.h"

#include "app/core/self/own_program.h"
#include "package/codename.h"
#include "system/files/file_system.h"
#include "system/files/process_views.h"
#include "system/io/file_io.h"

#include <string>

eStartResult cInstallContext::OpenPackage()
try {
    const ePathType type = GetPathType(packagePath.Text());
    const bool found =
        type == ePathType::None ? FindBesideProgram(programPath.Text(), packagePath) : type == ePathType::File;
    cFileIO file;
    if (!found || !file.Open(packagePath.Text(), kFileRead))
        return eStartResult::BadPackagePath;
    if (!file.Seek(byteOffset) || !Read(&file) || !AreNamesValid() || GetVersion() == kUnknownVersion)
        return eStartResult::BadPackage;

    packageVersion = GetVersion();
    codename = GetString(kCodenameKey);
    GetLanguages(languages);
    return languages.IsEmpty() ? eStartResult::BadPackage : eStartResult::Ready;
} catch (const std::bad_alloc&) {
    return eStartResult::BadPackage;
}

bool cInstallContext::AreNamesValid() const
{
    _chainlist<sVUZUVDeprecateItem> deprecates;
    return IsValidCodename(GetString(kCodenameKey)) && GetDeprecates(deprecates) &&
           std::ranges::all_of(deprecates, [](const auto& entry) { return IsValidCodename(entry.name.text); });
}

_guardchar<char> cInstallContext::ProposeTargetFolder() const
{
    if (GetTargetFolder())
        return GetTargetFolder();
    const char* const name = GetString(kFolderKey);
    return (std::string("/usr/lib/") + (name ? name : "")).c_str();
}

eStartResult cInstallContext::ChooseTargetFolder(const char* folder)
{
    if (!IsFolderOfOnePlace(folder)) {
        failurePath = folder;
        return eStartResult::BadTargetPath;
    }
    return SetLangString(kAllLanguages, kTargetFolderKey, folder) ? FetchAndCheckItems() : eStartResult::BadPackage;
}
