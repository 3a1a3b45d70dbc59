#pragma once

#include "xwin/colour.h"
#include "xwin/geometry.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>

class cFontObject;

// Gives the fonts that boxes name by index, or null.
class cSiDocFontProvider
{
public:
    virtual cFontObject* GetFont(int index) const = 0;

protected:
    ~cSiDocFontProvider() = default;
};

// Learns where links lie while a document is drawn. The address of a target's text identifies its link.
class cSiDocActiveTarget
{
public:
    virtual void ClearActiveAreas() = 0;
    virtual bool AddActiveArea(const char* link, int x, int y, int width, int height) = 0;
    virtual ~cSiDocActiveTarget() = default;
};

// What a box inherits from its surroundings, and the room that it has there.
struct sSiDocDrawContext {
    static constexpr int kNoLimit = -1;

    cFontObject* font = nullptr;
    sColour background = kWhite;
    sColour textColour = kBlack;
    int x = 0; // the box's corner, inside its margins
    int y = 0;
    int rightLimit = kNoLimit;
    int bottomLimit = kNoLimit;
    // The bytes of a word's text that stand on this line, when the word was broken between characters.
    struct sPiece {
        static constexpr size_t kToEnd = SIZE_MAX;
        constexpr sPiece(size_t from = 0, size_t to = kToEnd) : start(from), end(to) {}
        size_t start;
        size_t end;
    } piece{};
    cSiDocActiveTarget* activeTarget = nullptr;

    // From the corner to the limits; never negative.
    sRect Room() const { return {x, y, Distance(x, rightLimit), Distance(y, bottomLimit)}; }
    // A box of that size at the corner, cut at the limits.
    sRect Fit(sSize size) const
    {
        const sRect room = Room();
        return {x, y, std::min(size.width, room.width), std::min(size.height, room.height)};
    }

private:
    static int Distance(int from, int limit)
    {
        return static_cast<int>(std::clamp<int64_t>(int64_t{limit < 0 ? INT_MAX : limit} - from, 0, INT_MAX));
    }
};
