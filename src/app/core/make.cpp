#include "app/core/make.h"

#include "app/core/installed_files.h"
#include "base/byte_reader.h"
#include "package/package.h"
#include "system/files/file_system.h"
#include "system/io/copy_bytes.h"
#include "system/io/file_io.h"

#include <array>
#include <cstdarg>
#include <cstdio>
#include <string>

std::span<const unsigned char> InstallerHeaderTemplate();

namespace {

constexpr int kDone = 0, kFailed = 1, kBadTemplate = 2;

// The script copies the builds out in blocks of this size.
constexpr uint64_t kBlockSize = 32;
constexpr char kPad[kBlockSize] = "#";
constexpr std::string_view kEmptyField = "000000000";
constexpr uint64_t kLargestFieldValue = 999'999'999;

struct sBuild {
    explicit sBuild(const char* buildPath) : path(buildPath) {}

    const char* path;
    cFileIO file;
    uint64_t size = 0;
};

// Prints the error line and gives false.
[[gnu::format(printf, 1, 2)]] bool Fail(const char* format, ...)
{
    va_list values;
    va_start(values, format);
    std::printf("(e) ");
    std::vprintf(format, values);
    std::printf("\n");
    va_end(values);
    return false;
}

uint64_t BlocksOf(uint64_t size)
{
    return (size + kBlockSize - 1) / kBlockSize;
}

bool LoadScenario(cVUZUVFile& package, const char* path)
{
    std::printf("(i) Loading scenario... ");
    std::fflush(stdout);
    int line = 0;
    const eScenarioResult result = package.LoadScenario(path, line);
    if (result == eScenarioResult::Done)
        std::puts("OK!");
    else if (result == eScenarioResult::CannotRead)
        std::puts("FAIL (No source file)");
    else if (result == eScenarioResult::UnknownSection)
        std::printf("ERROR:\n - at line %d: Unknown section!\n", line);
    else
        std::printf("ERROR:\n - at line %d: error code %d!\n", line, static_cast<int>(result));
    return result == eScenarioResult::Done;
}

bool OpenBuilds(sBuild& build64, sBuild& build32)
{
    if (GetPathType(build32.path) != ePathType::File)
        return Fail("Invalid path for 32bit binary: %s", build32.path);
    if (GetPathType(build64.path) != ePathType::File)
        return Fail("Invalid path for 64bit binary: %s", build64.path);
    std::printf("(i) Using [%s] as 32 bit pkgmgr;\n          [%s] as 64 bit pkgmgr.\n", build32.path, build64.path);
    for (sBuild* const build : {&build32, &build64}) {
        if (!build->file.Open(build->path, kFileRead))
            return Fail("Openning %s failed", build->path);
        build->size = build->file.GetSize();
    }
    return true;
}

// The script picks a build by the machine's architecture and runs it as a program of that architecture.
struct sArchitecture {
    const char* name;
    uint8_t elfClass;
    uint16_t machine;
};
constexpr sArchitecture kX86_64{"x86-64", 2, 62}, kI386{"i386", 1, 3};

// The start of an ELF header, in the byte order of both architectures.
constexpr size_t kElfHeaderStart = 20;
constexpr std::string_view kElfMagic = "\x7F"
                                       "ELF";
constexpr size_t kTypeOffset = 16;
constexpr uint8_t kLittleEndian = 1;
constexpr uint16_t kExecutable = 2, kPositionIndependent = 3;

bool IsProgramOf(cByteReader header, const sArchitecture& architecture)
{
    if (!header.StartsWith(kElfMagic) || !header.Skip(kElfMagic.size()))
        return false;
    const uint8_t elfClass = header.U8(), byteOrder = header.U8();
    header.Seek(kTypeOffset);
    const uint16_t type = header.U16(), machine = header.U16();
    const bool isProgram = type == kExecutable || type == kPositionIndependent;
    return header.Ok() && elfClass == architecture.elfClass && byteOrder == kLittleEndian && isProgram &&
           machine == architecture.machine;
}

bool CheckArchitecture(sBuild& build, const sArchitecture& architecture)
{
    std::array<unsigned char, kElfHeaderStart> start{};
    const uint32_t count = build.file.Read(start.data(), start.size());
    if (build.file.HasReadError() || !build.file.Seek(0))
        return Fail("Reading %s failed", build.path);
    if (!IsProgramOf(cByteReader(std::span(start).first(count)), architecture))
        return Fail("Not a program for %s: %s", architecture.name, build.path);
    return true;
}

bool CheckArchitectures(sBuild& build64, sBuild& build32)
{
    return CheckArchitecture(build64, kX86_64) && CheckArchitecture(build32, kI386);
}

// Gives kDone when the script knows where the three parts behind it lie.
int FillHeader(std::string& header, const sBuild& build64, const sBuild& build32)
{
    const uint64_t count64 = BlocksOf(build64.size), count32 = BlocksOf(build32.size);
    const uint64_t start64 = BlocksOf(header.size()), start32 = start64 + count64;
    const uint64_t packagePosition = (start32 + count32) * kBlockSize;
    if (packagePosition > kLargestFieldValue) {
        Fail("The binaries are too large");
        return kFailed;
    }

    size_t field = 0;
    for (const uint64_t value : {packagePosition, start64, count64, start32, count32}) {
        field = header.find(kEmptyField, field);
        if (field == header.npos)
            return kBadTemplate;
        const std::string digits = std::to_string(value);
        field += kEmptyField.size();
        header.replace(field - digits.size(), digits.size(), digits);
    }
    return kDone;
}

bool CreateOutput(cFileIO& output, const char* path, std::initializer_list<const char*> inputs)
{
    const auto identity = IdentityOf(path);
    const bool isInput = identity && std::ranges::count(inputs, identity, IdentityOf) != 0;
    return (!isInput && output.Create(path, kFileWrite)) || Fail("Creating target failed: %s", path);
}

bool WritePad(cFileIO& output, uint64_t partSize)
{
    return output.WriteExact(kPad, BlocksOf(partSize) * kBlockSize - partSize) || Fail("WriteP failed");
}

bool WriteHeader(cFileIO& output, const std::string& header)
{
    return output.WriteExact(header.data(), header.size()) ? WritePad(output, header.size()) : Fail("Write failed");
}

bool WriteBuild(cFileIO& output, sBuild& build)
{
    const eCopyResult result = CopyBytes(build.file, output, build.size);
    if (result == eCopyResult::WriteFailed)
        return Fail("Write failed");
    if (char extra; result != eCopyResult::Done || build.file.Read(&extra, 1) != 0 || build.file.HasReadError())
        return Fail("Reading %s failed", build.path);
    return WritePad(output, build.size);
}

bool WritePackage(cFileIO& output, const cVUZUVFile& package)
{
    return (package.Write(&output) && output.CloseChecked()) || Fail("Save failed");
}

} // namespace

int MakeSelfInstaller(const char* programPath, const char* scenarioPath, const char* outputPath,
                      const char* build32Path)
try {
    cVUZUVFile package;
    sBuild build64(programPath), build32(build32Path);
    if (!LoadScenario(package, scenarioPath) || !OpenBuilds(build64, build32) || !CheckArchitectures(build64, build32))
        return kFailed;

    std::string header(InstallerHeaderTemplate().begin(), InstallerHeaderTemplate().end());
    if (const int result = FillHeader(header, build64, build32); result != kDone)
        return result;

    cFileIO output;
    if (!CreateOutput(output, outputPath, {programPath, scenarioPath, build32Path}) || !WriteHeader(output, header) ||
        !WriteBuild(output, build64) || !WriteBuild(output, build32) || !WritePackage(output, package))
        return kFailed;
    std::puts("(i) DONE");
    return kDone;
} catch (const std::bad_alloc&) {
    Fail("Out of memory");
    return kFailed;
}
