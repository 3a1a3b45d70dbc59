#pragma once

#include "base/ordtree.h"
#include "sidoc/boxes/draw_context.h"

#include <string_view>
#include <unordered_map>

class cCanvas;
class cSiDocBox;

// Measures on a canvas for one layout, and each thing only once. It must not outlive the boxes, nor a change of the
// language, which the interface faces follow. For the GUI thread.
class cSiDocMetrics
{
public:
    explicit cSiDocMetrics(cCanvas& canvas);

    cFontObject* GetFont(const cSiDocFontProvider& provider, int index);
    // The text must outlive this object.
    sSize MeasureText(cFontObject* font, std::string_view text);
    sSize MeasureSpace(cFontObject* font) { return MeasureText(font, " "); }
    // The height of the box around a text of that height.
    int LineHeight(int textHeight) const;

    // The size of a block depends only on the width that it has. Without this memory, blocks that are tried at the end
    // of one line and again at the start of the next would double the work at each level of nesting.
    const sSize* FindBlockSize(const cSiDocBox& block, int room) const { return m_blocks.Find({&block, room}); }
    void KeepBlockSize(const cSiDocBox& block, int room, sSize size) { m_blocks[{&block, room}] = size; }

private:
    cCanvas& m_canvas;
    const double m_lineSpacing;
    _ordtree<_keypair<const cSiDocFontProvider*, int>, cFontObject*> m_fonts;
    _ordtree<cFontObject*, std::unordered_map<std::string_view, sSize>> m_texts;
    _ordtree<_keypair<const cSiDocBox*, int>, sSize> m_blocks;
};
