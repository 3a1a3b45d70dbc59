/*
 * Keeps track of which pictures a slot shows and which of them it must delete. In a slot,
 * `picture` is what is shown, and `owned` is either null or that same picture. The map routes its
 * changes through Borrow and Own, which keep this rule. A borrowed picture has to outlive its use
 * in the slot, because nothing tells the slot when it is deleted.
 */
#include "raster/picture_map.h"

namespace {

std::unique_ptr<cPicture> PictureOf(const unsigned int* pixels, int w, int h, bool flip)
{
    auto picture = std::make_unique<cPicture>();
    if (!picture->SetPixels(pixels, w, h, flip))
        return nullptr;
    return picture;
}

void CopyLooks(const cPictureMap& map, std::unique_ptr<cPicture> (cPicture::*createCopy)() const,
               cPictureMap& destination)
{
    // Collecting first lets the destination be the map being read. Empty pictures yield a null
    // copy and so get no entry.
    cPictureMap copies;
    for (const auto& [id, slot] : map)
        if (slot.picture)
            copies.OwnPicture(id, (slot.picture->*createCopy)().release());
    destination.Swap(copies);
}

} // namespace

bool sPictureRef::Borrow(cPicture* shown)
{
    if (shown != owned.get())
        owned.reset();
    picture = shown;
    return true;
}

bool sPictureRef::BorrowFrom(const cPictureMap* map, int id)
{
    return Borrow(map ? map->GetPicture(id) : nullptr);
}

bool sPictureRef::Own(cPicture* taken)
{
    // Resetting a unique_ptr to the pointer it already holds would delete the picture and leave it
    // dangling.
    if (taken != owned.get())
        owned.reset(taken);
    picture = taken;
    return true;
}

bool sPictureRef::SetPixels(const unsigned int* pixels, int w, int h)
{
    Own(PictureOf(pixels, w, h, gPictureTopDown).release());
    return picture != nullptr;
}

cPicture* cPictureMap::GetPicture(int id) const
{
    const sPictureRef* slot = Find(id);
    return slot ? slot->Get() : nullptr;
}

bool cPictureMap::SetPicture(int id, cPicture* picture)
{
    if (!picture) {
        Erase(id);
        return true;
    }
    sPictureRef* slot = Get(id);
    return slot && slot->Borrow(picture);
}

bool cPictureMap::OwnPicture(int id, cPicture* picture)
{
    // Holds the picture until a slot is found, so it is deleted if Get gives none.
    std::unique_ptr<cPicture> taken(picture);
    if (!taken)
        return SetPicture(id, nullptr);
    sPictureRef* slot = Get(id);
    return slot && slot->Own(taken.release());
}

bool cPictureMap::SetPixels(int id, const unsigned int* pixels, int w, int h, bool flip)
{
    auto picture = PictureOf(pixels, w, h, flip && gPictureTopDown);
    // Noted before release() clears the pointer. OwnPicture reports true for a null picture, since
    // erasing succeeds, so its result alone would hide the failure.
    const bool made = picture != nullptr;
    return OwnPicture(id, picture.release()) && made;
}

void cPictureMap::CopyGreyTo(cPictureMap& destination) const
{
    CopyLooks(*this, &cPicture::CreateGreyCopy, destination);
}

void cPictureMap::CopyDarkenedTo(cPictureMap& destination) const
{
    CopyLooks(*this, &cPicture::CreateDarkenedCopy, destination);
}
