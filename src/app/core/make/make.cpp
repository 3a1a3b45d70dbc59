#include "app/core/make/make.h"

#include "app/core/installed_files.h"
#include "app/core/make/draft_signals.h"
#include "app/core/make/output_draft.h"
#include "app/core/make/output_place.h"
#include "base/byte_reader.h"
#include "package/package.h"
#include "system/files/file_system.h"
#include "system/io/copy_bytes.h"
#include "system/io/file_io.h"

#include <array>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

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

bool LoadScenario(cVUZUVFile& package, const char* path, const cOutputPlace& output)
{
    std::printf("(i) Loading scenario... ");
    std::fflush(stdout);
    int line = 0;
    const eScenarioResult result = package.LoadScenario(path, line, &output);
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
        if (!build->file.OpenRegularFollowingLinks(build->path, kFileRead))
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
bool IsNoInput(const cOutputPlace& output, const cVUZUVFile& package, std::initializer_list<const char*> builds)
{
    const auto identity = IdentityOf(output.Given());
    if (!identity)
        return true;
    for (const char* const build : builds)
        if (IdentityOf(build) == identity)
            return Fail("Creating target failed: %s is the input %s", output.Given(), build);
    for (const sScenarioSource& source : package.GetSources())
        if (sFileIdentity{source.device, source.inode} == *identity)
            return Fail("Creating target failed: %s is the input %s", output.Given(), source.path.c_str());
    return true;
}

// The installer would be cut into the messages, or they into it.
bool IsNoMessageStream(const cOutputPlace& output)
{
    return !output.IsMessageStream() ||
           Fail("Creating target failed: %s is where make writes its messages", output.Given());
}

bool IsReplaceable(const cOutputPlace& output)
{
    const std::string problem = output.WhyNotReplaceable();
    return problem.empty() || Fail("Creating target failed: %s %s", output.Given(), problem.c_str());
}

bool CreateOutput(cOutputDraft& draft, cFileIO& writtenThrough, const cOutputPlace& output)
{
    if (output.IsWrittenThrough())
        return writtenThrough.Create(output.Path().c_str(), kFileWrite) ||
               Fail("Creating target failed: %s: %s", output.Given(), std::strerror(errno));
    if (output.DraftPath().empty())
        return Fail("Creating target failed: %s", output.Given());
    const unsigned permissions = output.Earlier() ? output.Earlier()->st_mode & 0777 : cFileIO::kNewFilePermissions;
    return draft.Create(output.DraftPath(), permissions) ||
           Fail("Creating target failed: cannot make a file in %s: %s", output.Folder().c_str(), std::strerror(errno));
}

constexpr char kBesideEarlier[] = " (the new output is written beside the earlier one, which it replaces once whole)";

// Names the output and the system's reason. A full disk must hold the earlier output and the new one side by side.
bool FailWrite(const char* failure, const cOutputPlace& output, int error)
{
    const bool isFull = error == ENOSPC || error == EDQUOT;
    const bool besideEarlier = isFull && output.Earlier() && !output.IsWrittenThrough();
    return Fail("%s: %s: %s%s", failure, output.Given(), std::strerror(error), besideEarlier ? kBesideEarlier : "");
}

bool WritePad(cFileIO& file, const cOutputPlace& output, uint64_t partSize)
{
    return file.WriteExact(kPad, BlocksOf(partSize) * kBlockSize - partSize) ||
           FailWrite("WriteP failed", output, file.WriteError());
}

bool WriteHeader(cFileIO& file, const cOutputPlace& output, const std::string& header)
{
    if (!file.WriteExact(header.data(), header.size()))
        return FailWrite("Write failed", output, file.WriteError());
    return WritePad(file, output, header.size());
}

bool WriteBuild(cFileIO& file, const cOutputPlace& output, sBuild& build)
{
    const eCopyResult result = CopyBytes(build.file, file, build.size);
    if (result == eCopyResult::WriteFailed)
        return FailWrite("Write failed", output, file.WriteError());
    if (char extra; result != eCopyResult::Done || build.file.Read(&extra, 1) != 0 || build.file.HasReadError())
        return Fail("Reading %s failed", build.path);
    return WritePad(file, output, build.size);
}

// A package fails to save for a write's reason, or for one of its own.
bool WritePackage(cFileIO& file, const cOutputPlace& output, const cVUZUVFile& package)
{
    if (package.Write(&file))
        return true;
    return file.WriteError() != 0 ? FailWrite("Save failed", output, file.WriteError()) : Fail("Save failed");
}

// The script, the 64-bit build, the 32-bit build and the package, in that order.
bool WriteParts(cFileIO& file, const cOutputPlace& output, const std::string& header, std::array<sBuild*, 2> builds,
                const cVUZUVFile& package)
{
    if (!WriteHeader(file, output, header))
        return false;
    for (sBuild* const build : builds)
        if (!WriteBuild(file, output, *build))
            return false;
    return WritePackage(file, output, package);
}

// Where make may: root may give it to anyone, and others to a group of theirs. Given last, so that the new owner can't
// write into it meanwhile. The draft has the earlier access bits; its set-id bits, which a change of owner would take
// away, it gets once it has the earlier owner and group, so that they never pass to another owner.
void TakeEarlierOwner(cFileIO& file, const cOutputPlace& output)
{
    if (!output.Earlier())
        return;
    const struct stat& earlier = *output.Earlier();
    const int descriptor = file.Descriptor();
    if (fchown(descriptor, earlier.st_uid, earlier.st_gid) == 0) {
        fchmod(descriptor, earlier.st_mode & 07777);
        return;
    }
    // Else it stays make's user's, in the earlier group where that is one of theirs.
    [[maybe_unused]] const bool hasEarlierGroup = fchown(descriptor, static_cast<uid_t>(-1), earlier.st_gid) == 0;
}

// Only a whole file on the disk takes the output's name.
bool PutInPlace(cOutputDraft& draft, cFileIO& writtenThrough, const cOutputPlace& output)
{
    if (output.IsWrittenThrough())
        return (writtenThrough.Sync() && writtenThrough.CloseChecked()) || FailWrite("Write failed", output, errno);
    TakeEarlierOwner(draft.File(), output);
    if (!draft.Close())
        return FailWrite("Write failed", output, errno);
    return draft.PutInPlace(output.Path().c_str()) ||
           Fail("Creating target failed: %s: %s", output.Given(), std::strerror(errno));
}

} // namespace

int MakeSelfInstaller(const char* programPath, const char* scenarioPath, const char* outputPath,
                      const char* build32Path)
try {
    const cDraftSignals signals;
    cVUZUVFile package;
    sBuild build64(programPath), build32(build32Path);
    const cOutputPlace output(outputPath);
    if (!LoadScenario(package, scenarioPath, output) || !OpenBuilds(build64, build32) ||
        !CheckArchitectures(build64, build32))
        return kFailed;

    std::string header(InstallerHeaderTemplate().begin(), InstallerHeaderTemplate().end());
    if (const int result = FillHeader(header, build64, build32); result != kDone)
        return result;

    if (!IsNoInput(output, package, {programPath, build32Path}) || !IsNoMessageStream(output) || !IsReplaceable(output))
        return kFailed;
    // Removes the draft on every road but the one that puts it in place, a signal's too.
    cOutputDraft draft;
    cFileIO writtenThrough;
    if (!CreateOutput(draft, writtenThrough, output))
        return kFailed;
    cFileIO& file = output.IsWrittenThrough() ? writtenThrough : draft.File();
    if (!WriteParts(file, output, header, {&build64, &build32}, package) || !PutInPlace(draft, writtenThrough, output))
        return kFailed;
    std::puts("(i) DONE");
    return kDone;
} catch (const std::bad_alloc&) {
    Fail("Out of memory");
    return kFailed;
}
