/*
 * Moves packages between memory and cVUZUVFile and runs Python statements beside them, so that a
 * test can compare what the program writes with what package_format.py makes of it.
 */
#include "package/fixtures.h"

#include "support/tools.h"
#include "system/io/buf_wrapper_io.h"
#include "system/io/mem_io_target.h"

#include <filesystem>

cWorkingFolder::cWorkingFolder()
{
    std::filesystem::current_path(Path());
}

cWorkingFolder::~cWorkingFolder()
{
    // The base's destructor runs after this one, so the process has left the folder by then.
    std::filesystem::current_path("/");
}

std::string WithOracle(const std::string& statements, std::string_view input)
{
    // The statements are pasted in at the top level, so they must begin without indentation. Those
    // that only assert may leave `out` alone, as it starts out empty.
    return RunPython("import os, sys\nsys.path.append('" + ProjectPath("tests/package") +
                         "')\nfrom package_format import *\ndata, out = sys.stdin.buffer.read(), b''\n" + statements +
                         "\nsys.stdout.buffer.write(out)",
                     input);
}

bool ReadPackage(cVUZUVFile& package, std::string_view bytes)
{
    cBufWrapperIO source(BytesOf(bytes));
    return package.Read(&source);
}

std::string WritePackage(const cVUZUVFile& package)
{
    cMemIOTarget target;
    _typebuf<unsigned char> bytes;
    return package.Write(&target) && target.CopyTo(bytes) ? StringOf(bytes.Span()) : "";
}

std::string ReadBlock(const cVUZUVFile& package, uint32_t block)
{
    const auto stream = package.OpenFileData(block);
    std::string bytes(stream ? stream->GetSize() : 0, 0);
    // A block that cannot be opened throws too, so it cannot be mistaken for an empty one, which
    // gives "".
    if (!stream || !stream->ReadExact(bytes.data(), bytes.size()))
        throw std::runtime_error("unreadable block");
    return bytes;
}
