#include "app/core/make.h"

#include "app/core/installed_files.h"
#include "base/byte_reader.h"
#include "package/package.h"
#include "system/files/file_system.h"
#include "system/io/copy_bytes.h"
#include "system/io/file_io.h"

#include <array>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

std::span<const unsigned char> InstallerHeaderTemplate();

namespace {

constexpr int kDone = 0, kFailed = 1, kBadTemplate = 2;

// The script copies the builds out in blocks of this size.
constexpr uint64_t kBlockSize = 32;
constexpr char kPad[kBlockSize] = "#";
constexpr std::string_view kEmptyField = "000000000";
constexpr uint64_t kLargestFieldValue = 999'999'999;

constexpr std::string_view kDraftSuffix = ".draft";

// Where the self-installing file goes. A regular file is written under a draft name beside it and renamed into place
// once it is whole, so that a failure leaves the earlier output as it was; anything else, a device or a pipe, is
// written as it is.
struct sOutput {
    explicit sOutput(const char* outputPath) : given(outputPath), path(outputPath) {}

    const char* given;
    std::string path; // with its links resolved, where it is a file already
    bool inPlace = false;
    bool isFolder = false;
    mode_t permissions = cFileIO::kNewFilePermissions;
    std::string draft;
    bool draftMade = false;
    sMakeOutput ownFiles; // for the folders that the scenario packs
};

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

std::string_view NameOf(std::string_view path)
{
    return path.substr(path.rfind('/') + 1);
}

// A file that begins as the script does, up to the first number that make fills in, is one that make wrote.
bool IsSelfInstaller(const char* path)
{
    const std::string_view script(reinterpret_cast<const char*>(InstallerHeaderTemplate().data()),
                                  InstallerHeaderTemplate().size());
    const std::string_view start = script.substr(0, script.find(kEmptyField));
    std::string bytes(start.size(), '\0');
    cFileIO file;
    return file.Open(path, kFileRead) && file.ReadExact(bytes.data(), bytes.size()) && bytes == start;
}

// The draft's name, and the output's folder by what no path can change later, let a packed folder leave both out. An
// earlier file at the output's path that make did not write is one of the packager's, which make must not replace.
void FindOwnFiles(sOutput& output)
{
    const std::string_view draftName = NameOf(output.draft);
    const size_t digitsStart = draftName.rfind('.', draftName.size() - kDraftSuffix.size() - 1) + 1;
    if (!IdentityOf(output.path.c_str()) || IsSelfInstaller(output.path.c_str()))
        output.ownFiles.name = NameOf(output.path);
    output.ownFiles.draftPrefix = draftName.substr(0, digitsStart);
    output.ownFiles.draftSuffix = kDraftSuffix;
    const size_t slash = output.path.rfind('/');
    const std::string folder = slash == output.path.npos ? "." : slash == 0 ? "/" : output.path.substr(0, slash);
    if (struct stat status; stat(folder.c_str(), &status) == 0) {
        output.ownFiles.folderDevice = status.st_dev;
        output.ownFiles.folderInode = status.st_ino;
    }
}

// What cannot be written is reported once the scenario has loaded.
void PlanOutput(sOutput& output)
{
    struct stat status;
    if (stat(output.given, &status) == 0) {
        output.isFolder = S_ISDIR(status.st_mode);
        output.inPlace = !S_ISREG(status.st_mode);
        if (output.inPlace)
            return;
        // A link to the output stays, and leads to the new one.
        char resolved[PATH_MAX];
        if (realpath(output.given, resolved))
            output.path = resolved;
        output.permissions = status.st_mode & 0777;
    }
    if (RandomPathBeside(output.path, kDraftSuffix, output.draft))
        FindOwnFiles(output);
}

bool LoadScenario(cVUZUVFile& package, const char* path, const sOutput& output)
{
    std::printf("(i) Loading scenario... ");
    std::fflush(stdout);
    int line = 0;
    const sMakeOutput* const ownFiles = output.draft.empty() ? nullptr : &output.ownFiles;
    const eScenarioResult result = package.LoadScenario(path, line, ownFiles);
    if (result == eScenarioResult::Done)
        std::puts("OK!");
    else if (result == eScenarioResult::CannotRead)
        std::puts("FAIL (No source file)");
    else if (result == eScenarioResult::UnknownSection)
        std::printf("ERROR:\n - at line %d: Unknown section!\n", line);
    else if (result == eScenarioResult::TooLarge)
        std::printf("ERROR:\n - at line %d: The package is too large!\n", line);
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

// By any path: the draft and the rename would spare it, but not what a link at the output leads to.
bool IsNoInput(const sOutput& output, const cVUZUVFile& package, std::initializer_list<const char*> builds)
{
    const auto identity = IdentityOf(output.given);
    if (!identity)
        return true;
    for (const char* const build : builds)
        if (IdentityOf(build) == identity)
            return Fail("Creating target failed: %s is the input %s", output.given, build);
    for (const sScenarioSource& source : package.GetSources())
        if (sFileIdentity{source.device, source.inode} == *identity)
            return Fail("Creating target failed: %s is the input %s", output.given, source.path.c_str());
    return true;
}

bool CreateOutput(cFileIO& file, sOutput& output)
{
    if (output.isFolder || (!output.inPlace && output.draft.empty()))
        return Fail("Creating target failed: %s", output.given);
    if (output.inPlace)
        return file.Create(output.path.c_str(), kFileWrite) || Fail("Creating target failed: %s", output.given);
    output.draftMade = file.CreateExclusive(output.draft.c_str(), kFileWrite, output.permissions);
    return output.draftMade || Fail("Creating target failed: %s", output.given);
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
    return package.Write(&output) || Fail("Save failed");
}

// Only a whole file on the disk takes the output's name.
bool PutInPlace(cFileIO& file, sOutput& output)
{
    if (!file.Sync() || !file.CloseChecked())
        return Fail("Write failed");
    if (output.inPlace)
        return true;
    if (!RenameFile(output.draft.c_str(), output.path.c_str()))
        return Fail("Creating target failed: %s", output.given);
    output.draftMade = false;
    return true;
}

void RemoveDraft(const sOutput& output)
{
    if (output.draftMade)
        RemoveFile(output.draft.c_str());
}

} // namespace

int MakeSelfInstaller(const char* programPath, const char* scenarioPath, const char* outputPath,
                      const char* build32Path)
try {
    cVUZUVFile package;
    sBuild build64(programPath), build32(build32Path);
    sOutput output(outputPath);
    PlanOutput(output);
    if (!LoadScenario(package, scenarioPath, output) || !OpenBuilds(build64, build32) ||
        !CheckArchitectures(build64, build32))
        return kFailed;

    std::string header(InstallerHeaderTemplate().begin(), InstallerHeaderTemplate().end());
    if (const int result = FillHeader(header, build64, build32); result != kDone)
        return result;

    cFileIO file;
    if (!IsNoInput(output, package, {programPath, build32Path}) || !CreateOutput(file, output))
        return kFailed;
    if (!WriteHeader(file, header) || !WriteBuild(file, build64) || !WriteBuild(file, build32) ||
        !WritePackage(file, package) || !PutInPlace(file, output)) {
        file.Close();
        RemoveDraft(output);
        return kFailed;
    }
    std::puts("(i) DONE");
    return kDone;
} catch (const std::bad_alloc&) {
    Fail("Out of memory");
    return kFailed;
}
