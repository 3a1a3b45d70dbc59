#pragma once

#include "toolkit/widgets/scroll_bar.h"

class cPicture;

// Added to the index of a piece's theme image.
enum eScrollLook { kScrollNormal, kScrollHovered, kScrollPressed };

// Where the pieces of a scroll bar lie along it. A bar too short for a track has only its two buttons.
struct sScrollLayout {
    struct sPiece {
        int image; // the horizontal one, at rest
        eScrollArea area;
        int start;
        int length;
    };

    sScrollLayout(sAxis barAxis, int barLength, uint64_t position, uint64_t maximum);

    // Null when the theme has none.
    const cPicture* Picture(int image, int look = kScrollNormal) const;
    eScrollArea AreaAt(int coordinate) const;

    sAxis axis;
    int length;
    std::vector<sPiece> pieces; // in the order of painting
    double positionsPerPixel = 1;

private:
    int LengthOf(int image) const;
    void LayOutButtonsOnly(int backImage, int forwardImage);
    int LayOutButtonBlock();
    void LayOutThumb(uint64_t position, uint64_t maximum);

    bool m_hasTrack = false;
    int m_trackStart = 0;
    int m_trackEnd = 0;
    int m_thumbStart = 0;
    int m_thumbEnd = 0;
};
