#include "package/desktop/shell_link.h"

#include "base/byte_writer.h"
#include "base/text/characters.h"
#include "base/text/date_time.h"
#include "system/files/file_system.h"
#include "system/io/file_io.h"

#include <string>
#include <sys/stat.h>

namespace {

constexpr uint32_t kHasLinkTargetIdList = 0x1;
constexpr uint32_t kHasLinkInfo = 0x2;
constexpr uint32_t kHasName = 0x4;
constexpr uint32_t kHasWorkingDir = 0x10;
constexpr uint32_t kHasArguments = 0x20;
constexpr uint32_t kHasIconLocation = 0x40;
constexpr uint32_t kIsUnicode = 0x80;
constexpr uint32_t kRunAsUser = 0x2000;
constexpr uint32_t kEnableTargetMetadata = 0x80000;

constexpr uint16_t kAttributeFolder = 0x10;
constexpr uint16_t kAttributeFile = 0x20;

constexpr size_t kDriveLength = 2; // the letter and ':'

struct sTarget {
    std::string path; // with backslashes
    bool isFile;
    uint32_t size;
};

// The optional texts, in the order in which the file holds them.
struct sLinkText {
    uint32_t flag;
    const char* text;
    bool isPath;
};

std::string WithBackslashes(std::string path)
{
    std::ranges::replace(path, '/', '\\');
    return path;
}

bool StartsWithDrive(const char* path)
{
    const unsigned short letter = ToUpperChar(path[0]);
    return letter >= 'A' && letter <= 'Z' && path[1] == ':';
}

void WriteUnits(cByteWriter& out, const _guardchar<unsigned short>& text)
{
    for (const unsigned short unit : text.Span())
        out.U16(unit);
}

void WriteHeader(cByteWriter& out, uint32_t flags, const sTarget& target, int iconIndex)
{
    constexpr uint32_t kHeaderSize = 76;
    constexpr unsigned char kShellLinkClass[] = {0x01, 0x14, 0x02, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46};
    constexpr uint32_t kShowNormal = 1;

    out.U32(kHeaderSize);
    out.Bytes(kShellLinkClass);
    out.U32(flags);
    out.U32(target.isFile ? kAttributeFile : kAttributeFolder);
    const uint64_t now = SecondsToFileTime(NowSeconds());
    for (const uint64_t time : {now, now, now}) // created, accessed, written
        out.U64(time);
    out.U32(target.size);
    out.I32(iconIndex);
    out.U32(kShowNormal);
    out.Extend(kHeaderSize - out.Size());
}

void WriteComputerAndDriveItems(cByteWriter& out, std::string_view drive)
{
    constexpr unsigned char kComputerItem[] = {20,   0,    0x1F, 0x50, 0xE0, 0x4F, 0xD0, 0x20, 0xEA, 0x3A,
                                               0x69, 0x10, 0xA2, 0xD8, 0x08, 0x00, 0x2B, 0x30, 0x30, 0x9D};
    constexpr uint16_t kDriveItemSize = 25;
    constexpr uint8_t kDriveItem = 0x2F;

    out.Bytes(kComputerItem);
    const size_t start = out.Size();
    out.U16(kDriveItemSize);
    out.U8(kDriveItem);
    out.Text(drive);
    out.U8('\\');
    out.Extend(start + kDriveItemSize - out.Size());
}

void WriteLongNameBlock(cByteWriter& item, const std::string& name)
{
    constexpr uint16_t kVersion = 8;
    constexpr uint32_t kSignature = 0xBEEF0004;
    constexpr uint16_t kNameOffset = 42;

    const size_t start = item.Size();
    item.U16(0);
    item.U16(kVersion);
    item.U32(kSignature);
    item.U64(0); // two dates
    item.U16(kNameOffset);
    item.Extend(start + kNameOffset - item.Size());
    WriteUnits(item, WideFromUtf8(name.c_str()));
    item.U16(0);
    item.U16(start);
    item.PatchU16(start, item.Size() - start);
}

void WriteFileItem(cByteWriter& out, const std::string& name, bool isFile, uint32_t size)
{
    constexpr uint16_t kFolderItem = 0x31;
    constexpr uint16_t kFileItem = 0x32;

    cByteWriter item;
    item.U16(0);
    item.U16(isFile ? kFileItem : kFolderItem);
    item.U32(isFile ? size : 0);
    item.U32(0); // date and time
    item.U16(isFile ? kAttributeFile : kAttributeFolder);
    item.Text(name);
    item.Extend(2 - name.size() % 2);
    WriteLongNameBlock(item, name);
    item.PatchU16(0, item.Size());
    out.Bytes(item.Span());
}

bool WriteTargetIdList(cByteWriter& out, const sTarget& target)
{
    const std::string& path = target.path;
    cByteWriter list;
    WriteComputerAndDriveItems(list, path.substr(0, kDriveLength));
    for (size_t start = kDriveLength, end; start < path.size(); start = end + 1) {
        end = std::min(path.find('\\', start), path.size());
        if (end > start)
            WriteFileItem(list, path.substr(start, end - start), target.isFile && end == path.size(), target.size);
    }
    list.U16(0);
    out.U16(list.Size());
    out.Bytes(list.Span());
    return list.Size() <= UINT16_MAX;
}

void WriteLinkInfo(cByteWriter& out, std::string_view path)
{
    constexpr uint32_t kHeaderSize = 28;
    constexpr uint32_t kVolumeIdAndLocalBasePath = 1;
    constexpr uint32_t kFixedDrive = 3;
    constexpr uint32_t kLabelOffset = 16;
    constexpr uint32_t kVolumeIdSize = kLabelOffset + 1;
    constexpr uint32_t kPathOffset = kHeaderSize + kVolumeIdSize;
    constexpr uint32_t kNone = 0; // the network link's offset, and the serial number

    const uint32_t suffixOffset = kPathOffset + path.size() + 1;
    for (const uint32_t field :
         {suffixOffset + 1, kHeaderSize, kVolumeIdAndLocalBasePath, kHeaderSize, kPathOffset, kNone, suffixOffset})
        out.U32(field);
    for (const uint32_t field : {kVolumeIdSize, kFixedDrive, kNone, kLabelOffset})
        out.U32(field);
    out.U8(0); // the empty label
    out.Text(path);
    out.U8(0);
    out.U8(0); // the empty suffix
}

bool WriteText(cByteWriter& out, const sLinkText& text)
{
    if (!text.text)
        return true;
    const auto wide = WideFromUtf8(text.isPath ? WithBackslashes(text.text).c_str() : text.text);
    out.U16(wide.Length());
    WriteUnits(out, wide);
    return wide.Length() <= UINT16_MAX;
}

bool ExamineTarget(const char* path, sTarget& target)
{
    struct stat status;
    if (!path || !StartsWithDrive(path) || stat(path, &status) != 0)
        return false;
    const bool isFile = S_ISREG(status.st_mode);
    target = {WithBackslashes(path), isFile, isFile ? static_cast<uint32_t>(status.st_size) : 0};
    return isFile || S_ISDIR(status.st_mode);
}

} // namespace

bool WriteShellLink(const char* linkPath, const char* target, const char* workingFolder, const char* iconFile,
                    int iconIndex, const char* description, bool asAdministrator, const char* arguments)
{
    sTarget examined;
    if (!linkPath || !ExamineTarget(target, examined) ||
        (workingFolder && GetPathType(workingFolder) != ePathType::Directory) ||
        (iconFile && GetPathType(iconFile) != ePathType::File))
        return false;

    const sLinkText texts[] = {{kHasName, description, false},
                               {kHasWorkingDir, workingFolder, true},
                               {kHasArguments, arguments, false},
                               {kHasIconLocation, iconFile, true}};
    uint32_t flags = kHasLinkTargetIdList | kHasLinkInfo | kIsUnicode | kEnableTargetMetadata;
    flags |= asAdministrator ? kRunAsUser : 0;
    for (const sLinkText& text : texts)
        flags |= text.text ? text.flag : 0;

    cByteWriter out;
    WriteHeader(out, flags, examined, iconIndex);
    if (!WriteTargetIdList(out, examined))
        return false;
    WriteLinkInfo(out, examined.path);
    if (!std::ranges::all_of(texts, [&](const sLinkText& text) { return WriteText(out, text); }))
        return false;
    out.U32(0); // the terminal block

    cFileIO file;
    return file.Create(linkPath, kFileWrite) && file.WriteExact(out.Span().data(), out.Size());
}
