#pragma once

#include <vector>

// Cuts a stroke into pieces: those with an even index are drawn, the others left out.
struct sDashPattern {
    // A pattern without lengths leaves the destination its own.
    void CopyTo(sDashPattern& destination) const;
    // Exchanges the lengths and copies the rest.
    void HandOverTo(sDashPattern& destination);

    std::vector<float> lengths;
    int startIndex = 0;
    // How much of the first piece is used up already, before scaling.
    float startOffset = 0;
    float scale = 1;
};
