#pragma once

#include "base/buffers.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

class cSiDocContainer;
class cSiDocLoader;

// One of a package's pages, in all its languages: the compiled bytes for the package file, and their loaded form.
class cPkgDocument
{
public:
    cPkgDocument();
    ~cPkgDocument();

    // Both replace the document, and leave none when they fail. `readFiles` gets the path of each file that the
    // compiler opened or tried to.
    bool Load(std::span<const unsigned char> compiled);
    bool Compile(const char* indexPath, std::vector<std::string>& readFiles);
    void Clear();

    bool IsEmpty() const { return m_bytes.IsEmpty(); }
    std::span<const unsigned char> Bytes() const { return m_bytes.Span(); }
    // Null when there is no page in that language.
    cSiDocContainer* GetPage(int language) const;

private:
    _typebuf<unsigned char> m_bytes;
    std::unique_ptr<cSiDocLoader> m_loader;
};
