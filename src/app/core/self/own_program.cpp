#include "app/core/self/own_program.h"

#include "app/core/self/command_block.h"
#include "base/byte_reader.h"
#include "system/files/file_system.h"
#include "system/files/paths.h"
#include "system/io/copy_bytes.h"
#include "system/io/file_io.h"

#include <climits>
#include <cstring>
#include <string>
#include <unistd.h>

std::span<const unsigned char> ManagerIconFile();

namespace {

constexpr uint32_t kLastRecordPosition = UINT32_MAX;

void WriteManagerIcon()
{
    // Made anew, so that a link of that name is not followed.
    RemoveFile(kManagerIconPath);
    if (cFileIO file; file.CreateExclusive(kManagerIconPath, kFileWrite))
        file.WriteExact(ManagerIconFile().data(), ManagerIconFile().size());
}

bool CopyRange(cFileIO& source, cFileIOTarget& destination, uint64_t start, uint64_t end)
{
    return start <= end && source.Seek(start) && CopyBytes(source, destination, end - start) == eCopyResult::Done;
}

// Each restore record gives the bytes that the built file had at one position.
bool WriteAsBuilt(cFileIO& source, cFileIOTarget& destination, const sCommandBlock& block)
{
    const sCommandBlock builtBlock = sCommandBlock::AsBuilt();
    cByteReader records(block.restoreRecords);
    for (uint64_t written = 0;;) {
        const uint64_t position = records.U32();
        cByteReader::Span bytes = records.Bytes(records.U16());
        if (records.Failed())
            return false;
        if (position == kLastRecordPosition)
            return CopyRange(source, destination, written, block.builtSize);
        if (position == block.blockPosition) {
            if (!bytes.empty())
                return false;
            bytes = builtBlock.Bytes();
        }
        if (position + bytes.size() > block.builtSize || !CopyRange(source, destination, written, position) ||
            !destination.WriteExact(bytes.data(), bytes.size()))
            return false;
        written = position + bytes.size();
    }
}

} // namespace

_guardchar<char> GetOwnProgramPath(const char* argv0)
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    if (length > 0 && length < PATH_MAX)
        return _guardchar<char>(std::string_view(path, length));
    return std::strchr(argv0, '/') ? argv0 : "";
}

bool FindBesideProgram(const char* programPath, _guardchar<char>& path)
{
    _guardchar<char> folder;
    if (!IsDotRelative(path) || !GetParentPath(programPath, folder))
        return false;
    const std::string beside = std::string(folder.View()).append(path.View().substr(1));
    if (GetPathType(beside.c_str()) != ePathType::File)
        return false;
    path = beside;
    return true;
}

bool WriteManagerCopy(const char* programPath, cFileIOTarget& destination)
{
    WriteManagerIcon();
    cFileIO source;
    if (!source.Open(programPath, kFileRead))
        return false;

    const sCommandBlock block = sCommandBlock::Own();
    switch (block.mode) {
    case sCommandBlock::eMode::AsBuilt:
        return CopyRange(source, destination, 0, source.GetSize());
    case sCommandBlock::eMode::PackageInside:
    case sCommandBlock::eMode::PackageNamed:
        return source.GetSize() >= block.builtSize && WriteAsBuilt(source, destination, block);
    }
    return false;
}
