#include "app/core/self/command_block.h"

#include "app/core/self/own_program.h"
#include "base/buffers.h"
#include "system/files/file_system.h"
#include "system/io/file_io_target.h"

#include <bit>
#include <cstring>

static_assert(sizeof(sCommandBlock) == sCommandBlock::kSize && std::endian::native == std::endian::little);

namespace {

// Volatile, or the compiler would rely on the bytes that it sees here. A patcher searches for them, so no second copy
// may get into the program's file.
[[gnu::used]] volatile unsigned char gCommandBlock[sCommandBlock::kSize] = "<ICMDBLOCK>";

} // namespace

sCommandBlock sCommandBlock::AsBuilt()
{
    sCommandBlock block{};
    block.mode = eMode::AsBuilt;
    std::ranges::copy("ICMDBLOCK>", block.packagePath);
    return block;
}

sCommandBlock sCommandBlock::Own()
{
    std::array<unsigned char, kSize> bytes;
    std::copy_n(gCommandBlock, kSize, bytes.begin());
    return std::bit_cast<sCommandBlock>(bytes);
}

bool ReadCommandBlock(const char* programPath, _guardchar<char>& packagePath, uint32_t& packageOffset)
{
    const sCommandBlock block = sCommandBlock::Own();
    packageOffset = block.packageOffset;
    if (block.mode == sCommandBlock::eMode::PackageInside) {
        packagePath = programPath;
        return GetPathType(programPath) == ePathType::File;
    }
    if (block.mode != sCommandBlock::eMode::PackageNamed)
        return false;
    packagePath = std::string_view(block.packagePath, strnlen(block.packagePath, sizeof block.packagePath));
    return IsDotRelative(packagePath) ? FindBesideProgram(programPath, packagePath) : !packagePath.IsEmpty();
}

bool IsCommandBlockPristine()
{
    return sCommandBlock::Own() == sCommandBlock::AsBuilt();
}

int64_t FindCommandBlock(cFileIOTarget* target)
{
    if (!target || !IsCommandBlockPristine() || target->GetSize() > UINT32_MAX || !target->Seek(0))
        return -1;
    _typebuf<unsigned char> file(target->GetSize());
    if (!target->ReadExact(file.data, file.Size()))
        return -1;
    const auto found = std::ranges::search(file, sCommandBlock::AsBuilt().Bytes());
    return found.empty() ? -1 : found.begin() - file.begin();
}
