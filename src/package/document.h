#pragma once

#include "base/buffers.h"

#include <memory>
#include <span>

class cSiDocContainer;
class cSiDocLoader;

// One of a package's pages, in all its languages: the compiled bytes for the package file, and their loaded form.
class cPkgDocument
{
public:
    cPkgDocument();
    ~cPkgDocument();

    // Both replace the document, and leave none when they fail.
    bool Load(std::span<const unsigned char> compiled);
    bool Compile(const char* indexPath);
    void Clear();

    bool IsEmpty() const { return m_bytes.IsEmpty(); }
    std::span<const unsigned char> Bytes() const { return m_bytes.Span(); }
    // Null when there is no page in that language.
    cSiDocContainer* GetPage(int language) const;

private:
    _typebuf<unsigned char> m_bytes;
    std::unique_ptr<cSiDocLoader> m_loader;
};
