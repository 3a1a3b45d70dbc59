// Paths of names over a small tree of real links: to the root, to folders, relative ones, chains, a loop, and links to
// nowhere and to a file. Each direct path must lead where the kernel leads.
#include "support/kernel_place.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

struct sTree {
    sTree()
    {
        if (!mkdtemp(root.data()))
            std::abort();
        const std::filesystem::path at = root;
        std::filesystem::create_directories(at / "real/sub");
        std::filesystem::create_directories(at / "other");
        std::ofstream(at / "file") << "";
        const std::pair<const char*, std::string> links[] = {
            {"root", "/"},
            {"rootrel", "../../../../../../../../.."},
            {"alias", "real/sub"},
            {"chain", "alias"},
            {"odd", "other/../real/sub"},
            {"up", ".."},
            {"dangling", "nowhere"},
            {"tofile", "file"},
            {"loop", "loop"},
            {"outside", "/tmp"},
            {"back", root},
            {"deep", "real/sub/../sub"},
        };
        for (const auto& [name, target] : links)
            std::filesystem::create_symlink(target, at / name);
    }
    ~sTree() { std::filesystem::remove_all(root); }

    std::string root = "/tmp/fuzz-direct-path-XXXXXX";
};

} // namespace

// Each byte picks a name; the path ends in the name of a file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const sTree tree;
    const std::array<std::string, 20> names = {
        "real", "sub",  "root",    "rootrel", "alias", "chain",   "odd", "up", "dangling", "tofile",
        "file", "loop", "outside", "back",    "deep",  "missing", "..",  ".",  "",         tree.root.substr(1),
    };
    constexpr size_t kMostNames = 24;
    std::string path = tree.root;
    for (size_t index = 0; index < std::min(size, kMostNames); ++index)
        (path += '/') += names[data[index] % names.size()];
    path += "/x";
    // Run by a user whom the kernel refuses a folder on the way, as /root, it gives no answer to compare with.
    const sDirectPath direct = DirectPathOf(path);
    if (KernelRefusesTheWay(path, direct, tree.root))
        return 0;
    const std::string disagreement = DisagreementWithTheKernel(path, direct, tree.root);
    if (!disagreement.empty()) {
        fprintf(stderr, "%s: %s\n", path.c_str(), disagreement.c_str());
        std::abort();
    }
    return 0;
}
