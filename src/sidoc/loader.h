#pragma once

#include "base/byte_reader.h"
#include "base/guardchar.h"
#include "base/ordtree.h"
#include "raster/picture.h"
#include "sidoc/boxes/container.h"
#include "sidoc/font_entry.h"

#include <vector>

// Turns a compiled document into one tree of boxes for each language, and owns them with the fonts, links and pictures
// that they share. Any thread may fill it, but not while one of its documents is shown.
class cSiDocLoader : public cSiDocFontProvider
{
public:
    cSiDocLoader() = default;
    cSiDocLoader(const cSiDocLoader&) = delete;
    cSiDocLoader& operator=(const cSiDocLoader&) = delete;
    virtual ~cSiDocLoader() = default;

    // Both clear the loader first and keep nothing of their input. A failure leaves what was built before it.
    bool Load(const void* data, int64_t size);
    bool LoadFile(const char* path);
    void Clear();

    // Null when the document lacks the language. Valid until the loader is cleared.
    cSiDocContainer* GetDocument(int language) const;
    cFontObject* GetFont(int index) const override;

private:
    bool ReadFonts(cByteReader table);
    bool ReadLinks(cByteReader table);
    bool ReadImages(cByteReader table);

    // `depth` counts the blocks around the parent's children.
    bool BuildBoxes(cSiDocContainer& parent, cByteReader& in, int depth) const;
    bool BuildBox(cSiDocContainer& parent, cByteReader& in, int depth) const;
    void ReadTextStyle(cSiDocStyledBox& box, cByteReader& in) const;
    template <typename Box>
    bool ReadRun(Box& box, cByteReader& in) const;
    template <typename Box>
    bool ReadPicture(Box& box, cByteReader& in) const;
    template <typename Box>
    bool AttachLink(Box& box, uint16_t index) const;

    // The boxes point into the tables, which are complete before the first box is made and go after the last.
    std::vector<cPicture> m_images;
    std::vector<_guardchar<char>> m_links;
    std::vector<sSiDocFont> m_fonts;
    _ordtree<int, _owned<cSiDocContainer>> m_documents;
};
