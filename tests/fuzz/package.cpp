#include "base/byte_writer.h"
#include "fuzz/package_checks.h"

#include <zlib.h>

namespace {

// Puts a sound header before the body, or no mutation would get past the digest.
std::vector<unsigned char> Seal(std::span<const unsigned char> body)
{
    uLongf size = compressBound(body.size());
    std::vector<unsigned char> compressed(size);
    compress2(compressed.data(), &size, body.data(), body.size(), Z_NO_COMPRESSION);

    cByteWriter out;
    out.Text("PYXSOPKG\1");
    out.U32(body.size());
    out.U32(size);
    Sha256Digest(body.data(), out.Extend(kSha256Size).data(), body.size());
    out.Bytes(std::span(compressed).first(size));
    return out.Release();
}

void Use(cVUZUVFile& package)
{
    _chainlist<sVUZUVMenuItem> menu;
    _chainlist<sVUZUVRunItem> run;
    _chainlist<sVUZUVInstallItem> files;
    package.SetLangString(cVUZUVFile::kAllLanguages, kTargetFolderKey, "/opt");
    package.GetMenuItems(menu);
    package.GetRunItems(run);
    package.GetInstallItems(files);
    package.GetInstallSize(4096);
    for (const sVUZUVInstallItem& file : files) {
        unsigned char start[4096];
        if (const auto stream = package.OpenFileData(file.block))
            stream->Read(start, sizeof start);
    }
}

} // namespace

// The input is tried as a whole file and as a body.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cVUZUVFile package;
    if (!ReadFromMemory(package, {data, size}) && !ReadFromMemory(package, Seal({data, size})))
        return 0;
    // The reader takes an empty key or name, which the writer refuses.
    if (const auto written = WriteToMemory(package); !written.IsEmpty())
        RequireReadsBack(written);
    Use(package);
    return 0;
}
