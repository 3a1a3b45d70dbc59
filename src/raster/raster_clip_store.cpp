/*
 * Adds raster clips under a running id and takes the entry out again when the clip is refused.
 */
#include "raster/raster_clip_store.h"

cRasterClipStore::Item* cRasterClipStore::Add(int originX, int originY, _typebuf<unsigned char>& bytes, int width,
                                              int height, uint32_t& outId)
{
    const uint32_t id = ++m_lastId;
    const bool isNew = !m_entries.Contains(id);
    Item* item = m_entries.Get(id);
    if (!item || !item->Take(originX, originY, bytes, width, height)) {
        // The 32-bit counter can wrap to an id still in use, so only an entry that was added here
        // is removed.
        if (isNew)
            Remove(id);
        return nullptr;
    }
    outId = id;
    return item;
}
