/*
 * Finds the decoder for a stream by trying a fixed table of formats from first to last. Each table
 * entry is the same function template made for one decoder class: it rewinds the stream, lets the
 * class probe it and creates the decoder only when the probe accepts. CreatePictureDecoder returns
 * the first result that is not null, so the order of the table decides between formats whose
 * probes overlap, and a new format has to be placed with that in mind.
 */
#include "picture/picture_factory.h"

#include "picture/formats/bitmap/bmp.h"
#include "picture/formats/dicom/dicom.h"
#include "picture/formats/gif.h"
#include "picture/formats/icons/icns.h"
#include "picture/formats/icons/ico.h"
#include "picture/formats/jbig2/jbig2.h"
#include "picture/formats/jpeg/jpeg.h"
#include "picture/formats/jpeg2000/jpeg2000.h"
#include "picture/formats/pcx.h"
#include "picture/formats/png/png.h"
#include "picture/formats/ppm.h"
#include "picture/formats/tga.h"
#include "picture/formats/xpm.h"
#include "picture/raw/undecoded_formats.h"
#include "system/io/file_io_target.h"

namespace {

template <typename Decoder>
std::unique_ptr<cPictBase> TryCreateDecoder(cFileIOTarget& stream, sPictInfo* info)
{
    if (!stream.Seek(0) || !Decoder::Probe(&stream, info))
        return nullptr;
    std::unique_ptr<cPictBase> decoder = std::make_unique<Decoder>();
    // Without info, a failed load counts as a refusal and the search goes on with the next format.
    // The second rewind is needed because the probe may have moved the stream.
    if (!info && !(stream.Seek(0) && decoder->Load(&stream)))
        return nullptr;
    return decoder;
}

// A stream that several formats accept goes to the earliest.
// clang-format off
constexpr decltype(&CreatePictureDecoder) kFormats[] = {
    TryCreateDecoder<cPictJPEG>,
    TryCreateDecoder<cPictPNG>,
    TryCreateDecoder<cPictGIF>,
    TryCreateDecoder<cPictBMP>,
    TryCreateDecoder<cPictDIB>,
    TryCreateDecoder<cPictICO>,
    TryCreateDecoder<cPictJP2>,
    TryCreateDecoder<cPictJ2K>,
    TryCreateDecoder<cPictICNS>,
    TryCreateDecoder<cPictTGA>,
    TryCreateDecoder<cPictMRW>,
    TryCreateDecoder<cPictRWL>,
    TryCreateDecoder<cPictORF>,
    TryCreateDecoder<cPictX3F>,
    TryCreateDecoder<cPictPEF>,
    TryCreateDecoder<cPictARW>,
    TryCreateDecoder<cPictSRW>,
    TryCreateDecoder<cPictIIQ>,
    TryCreateDecoder<cPictRAF>,
    TryCreateDecoder<cPictCRW>,
    TryCreateDecoder<cPictMOS>,
    TryCreateDecoder<cPictCR2>,
    TryCreateDecoder<cPictCR3>,
    TryCreateDecoder<cPictNEF>,
    TryCreateDecoder<cPict3FR>,
    TryCreateDecoder<cPictDNG>,
    TryCreateDecoder<cPictTIFF_EP>,
    TryCreateDecoder<cPictTIFF>,
    TryCreateDecoder<cPictPPM>,
    TryCreateDecoder<cPictPCX>,
    TryCreateDecoder<cPictDICOM>,
    TryCreateDecoder<cPictDICOMLegacy>,
    TryCreateDecoder<cPictJBIG2>,
    TryCreateDecoder<cPictXPM>,
};
// clang-format on

} // namespace

std::unique_ptr<cPictBase> CreatePictureDecoder(cFileIOTarget& stream, sPictInfo* info)
{
    for (const auto tryFormat : kFormats)
        if (auto decoder = tryFormat(stream, info))
            return decoder;
    return nullptr;
}
