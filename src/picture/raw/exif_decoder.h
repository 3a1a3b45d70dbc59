#pragma once

#include <cstdint>

class cFileIOTarget;
class cPictBase;

// Reads the TIFF-structured Exif block of a photograph into a picture's properties.
class cExifDecoder
{
public:
    // Without this the thumbnail property holds a decoder that has loaded nothing.
    void SetLoadThumbnail(bool load) { m_loadThumbnail = load; }

    // The block runs from `start` to the end of the stream. False only when it has no TIFF header with a first
    // directory inside the block; bad entries and directories are passed over.
    bool DecodeStream(cPictBase& picture, cFileIOTarget& stream, uint64_t start);

private:
    bool m_loadThumbnail = false;
};
