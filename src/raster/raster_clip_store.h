#pragma once

#include "base/ordtree.h"
#include "raster/clip_control.h"

// Keeps raster clips under ids, for clip controls to borrow. It belongs to the thread that draws.
class cRasterClipStore
{
public:
    using Item = cClipControl::cRasterClipListItem;

    // Takes the bytes, which must be exactly width x height. Null when refused; the id is used up even then.
    Item* Add(int originX, int originY, _typebuf<unsigned char>& bytes, int width, int height, uint32_t& outId);
    Item* Find(uint32_t id) { return m_entries.Find(id); }
    void Remove(uint32_t id) { m_entries.Erase(id); }

private:
    _ordtree<uint32_t, Item> m_entries;
    uint32_t m_lastId = 0;
};
