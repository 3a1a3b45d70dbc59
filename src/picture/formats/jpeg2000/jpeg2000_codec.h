#pragma once

#include "picture/formats/jpeg2000/jpeg2000.h"
#include "picture/stream_reader.h"

#include <memory>
#include <openjpeg-2.5/openjpeg.h>

inline sPictSize ImageSize(const opj_image_t& image)
{
    return {image.x1 - image.x0, image.y1 - image.y0};
}

// One run of OpenJPEG over a stream, on the calling thread.
class cJpeg2000Codec
{
public:
    // A shared budget, when there is one, must outlive the codec.
    cJpeg2000Codec(cFileIOTarget& stream, eJpeg2000Form form, sJpeg2000Budget* sharedBudget = nullptr)
        : m_reader(stream), m_form(form), m_sharedBudget(sharedBudget)
    {}

    bool ReadHeader();
    // These follow a successful ReadHeader. A decode that is reduced by a factor of 2^reduction a side gives only
    // every so many resolution levels: its size is at least the one wanted, never more than the codestream has.
    int ReductionFor(sPictSize wanted) const;
    bool Decode(int reduction = 0);
    const opj_image_t& Image() const { return *m_image; }
    // Of the last Decode.
    sPictSize DecodedSize() const;

private:
    template <typename T>
    using Owned = std::unique_ptr<T, void (*)(T*)>;

    bool ReadBoxes();
    bool CreateDecoder();
    bool CreateStream();
    // Whether a decode at that reduction keeps within what a file of its size may claim, in samples and in pixels.
    bool FitsTheSampleBound(int reduction) const;

    cStreamReader m_reader;
    const eJpeg2000Form m_form;
    sJpeg2000Budget* const m_sharedBudget;
    int m_fewestLevels = 0;
    // Of a palette that the decode applies.
    uint32_t m_paletteColumns = 0;
    int m_reduction = 0;
    Owned<opj_stream_t> m_stream{nullptr, opj_stream_destroy};
    Owned<opj_codec_t> m_decoder{nullptr, opj_destroy_codec};
    Owned<opj_image_t> m_image{nullptr, opj_image_destroy};
};
