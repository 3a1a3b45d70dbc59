#pragma once

#include "picture/formats/dicom/dicom_frame.h"
#include "picture/stream_reader.h"
#include "system/io/file_io_sub_range.h"

#include <optional>

// Gives the rows of an uncompressed DICOM frame of 8 or 16 bits, top row first, as opaque pixels of that depth. Grey is
// stretched from its darkest to its lightest sample; three samples are RGB.
class cDICOMNativePixels
{
public:
    cDICOMNativePixels(cFileIOTarget& stream, const sDICOMFrame& frame) : m_stream(stream), m_frame(frame) {}

    // Without `stretchesFullBytes`, grey with all of 8 bits stored only has its darkest sample moved to 0.
    bool Start(bool stretchesFullBytes);
    template <typename Pixel>
    bool ReadRow(std::span<Pixel> row);

private:
    // Each plane is read through a window of its own, so that their rows can be taken in turn.
    struct sPlane {
        sPlane(cFileIOTarget& stream, uint64_t start, uint64_t size) : window(&stream, start, size), in(window) {}

        cFileIOSubRange window;
        cStreamReader in;
    };

    unsigned ReadSample(cStreamReader& in) const { return m_frame.bitsAllocated == 8 ? in.U8() : in.U16(); }
    unsigned NextValue(int channel);
    bool MeasureGrey(bool stretchesFullBytes);
    unsigned FullScale() const { return (1u << m_frame.bitsAllocated) - 1; }

    cFileIOTarget& m_stream;
    const sDICOMFrame m_frame;
    std::array<std::optional<sPlane>, 3> m_planes; // only the first, unless the frame is planar RGB
    unsigned m_darkest = 0;
    double m_factor = 1.0;
};
