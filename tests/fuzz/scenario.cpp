#include "fuzz/package_checks.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace {

void WriteFile(const std::filesystem::path& path, std::string_view content)
{
    std::ofstream(path, std::ios::binary) << content;
}

// The files that the seeds name. They lie two levels down, so that ".." reaches nothing else.
struct sSources {
    sSources()
    {
        if (!mkdtemp(root.data()))
            std::abort();
        folder = root + "/outer/inner";
        std::filesystem::create_directories(folder / "tree");
        WriteFile(folder / "tree/empty", "");
        WriteFile(folder / "file", "Some words");
        WriteFile(folder / "index", "ENG = \"file\"\nDEU = \"file\"");
    }
    ~sSources() { std::filesystem::remove_all(root); }

    std::string root = "/tmp/fuzz-scenario-XXXXXX";
    std::filesystem::path folder;
};

} // namespace

// A scenario that is accepted must give a package that can be written and read.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const sSources sources;
    std::string text(data, data + size);
    std::ranges::replace(text, '/', '_'); // or it could pack the whole machine
    WriteFile(sources.folder / "scenario", text);

    // The fuzzer's own paths are relative.
    const std::filesystem::path fuzzersFolder = std::filesystem::current_path();
    std::filesystem::current_path(sources.folder);
    cVUZUVFile package;
    int line = 0;
    const eScenarioResult result = package.LoadScenario("scenario", line);
    std::filesystem::current_path(fuzzersFolder);

    if (result == eScenarioResult::Done)
        RequireReadsBack(WriteToMemory(package));
    return 0;
}
