/*
 * Gives the tests pages made the way real ones are: mark-up is written to a temporary folder,
 * compiled through an index file, and the resulting bytes are loaded. cTestPage runs the whole
 * chain, while CompileIndex serves tests that need the bytes or the error.
 */
#include "sidoc/test_page.h"

#include "sidoc/compiler.h"
#include "support/tools.h"
#include "system/io/mem_io_target.h"

#include <stdexcept>

std::optional<std::string> CompileIndex(const std::string& indexPath, sSiDocCompileError& error)
{
    _ordtree<cStrKey, int> langCodes;
    cMemIOTarget target;
    if (!CompileSiDoc(langCodes, indexPath.c_str(), &target, error))
        return std::nullopt;
    _typebuf<unsigned char> bytes;
    target.CopyTo(bytes);
    return StringOf(bytes.Span());
}

const std::string& SamplePng()
{
    // Being static, the picture is made by Python once and then shared by all callers.
    static const std::string png = RunPython(R"(
import sys
from PIL import Image
image = Image.new("RGB", (40, 30), "blue")
image.paste("red", (0, 0, 40, 15))
image.save(sys.stdout.buffer, "PNG")
)");
    return png;
}

std::string Repeated(std::string_view text, int times)
{
    std::string all;
    while (times-- > 0)
        all += text;
    return all;
}

cTestPage::cTestPage(const std::string& markup)
{
    // The folder goes when the constructor ends, so the page must be fully loaded by then.
    const cTempFolder folder;
    WriteWholeFile(folder / "index", "ENG = \"./page\"");
    WriteWholeFile(folder / "page", markup + "   ");
    WriteWholeFile(folder / "sample.png", SamplePng());
    sSiDocCompileError error;
    const auto compiled = CompileIndex(folder / "index", error);
    if (!compiled || !m_loader.Load(compiled->data(), std::ssize(*compiled)))
        throw std::runtime_error(std::string("The page is not usable: ") + error.message.Text());
}
