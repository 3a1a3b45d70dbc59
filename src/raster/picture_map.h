#pragma once

#include "base/ordtree.h"
#include "raster/picture.h"

#include <memory>

class cPictureMap;

// A slot that shows one picture, which it either borrows or owns. For the GUI thread.
struct sPictureRef {
    // Empties the slot.
    void Init() { Borrow(nullptr); }
    cPicture* Get() const { return picture; }

    // A picture that the slot owns already stays owned; any other that it owned is deleted.
    bool Borrow(cPicture* shown);
    bool BorrowFrom(const cPictureMap* map, int id);
    bool Own(cPicture* taken);
    // Owns a new picture made from pixels stored bottom row first. Failure leaves the slot empty.
    bool SetPixels(const unsigned int* pixels, int w, int h);

    std::unique_ptr<cPicture> owned;
    cPicture* picture = nullptr;
};

// Picture slots under ids. For the GUI thread.
class cPictureMap : public _ordtree<int, sPictureRef>
{
public:
    cPicture* GetPicture(int id) const;

    // The entry borrows the picture, or takes it over even when it fails. A null picture erases the entry.
    bool SetPicture(int id, cPicture* picture);
    bool OwnPicture(int id, cPicture* picture);
    // The entry owns a new picture made from the pixels. Failure erases the entry.
    bool SetPixels(int id, const unsigned int* pixels, int w, int h, bool flip);

    // Replace all that the destination holds, which may be this map.
    void CopyGreyTo(cPictureMap& destination) const;
    void CopyDarkenedTo(cPictureMap& destination) const;
};
