#include "package/document.h"

#include "sidoc/compiler.h"
#include "sidoc/loader.h"
#include "system/io/mem_io_target.h"

cPkgDocument::cPkgDocument() = default;
cPkgDocument::~cPkgDocument() = default;

bool cPkgDocument::Load(std::span<const unsigned char> compiled)
{
    Clear();
    auto loader = std::make_unique<cSiDocLoader>();
    if (!loader->Load(compiled.data(), compiled.size()))
        return false;
    m_bytes.Assign(compiled);
    m_loader = std::move(loader);
    return true;
}

bool cPkgDocument::Compile(const char* indexPath, std::vector<std::string>& readFiles)
{
    Clear();
    _ordtree<cStrKey, int> langCodes;
    cMemIOTarget output;
    sSiDocCompileError error;
    _typebuf<unsigned char> compiled;
    return CompileSiDoc(langCodes, indexPath, &output, error, &readFiles) && output.CopyTo(compiled) &&
           Load(compiled.Span());
}

void cPkgDocument::Clear()
{
    m_bytes.Free();
    m_loader.reset();
}

cSiDocContainer* cPkgDocument::GetPage(int language) const
{
    return m_loader ? m_loader->GetDocument(language) : nullptr;
}
