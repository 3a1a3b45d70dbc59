/*
 * Brings a picture down to a box by one of three ways: from its embedded preview, by letting the
 * decoder fill the target while it reads, or by decoding the whole image and resampling it.
 * PrepareBox gives the target its pixels and ties an sPictScaleTarget to them; after the decoding,
 * HasKeptImage tells whether the decoder filled the box or still holds an image to resample. Some
 * paths move an image that already fits to the target in its 8-bit form instead.
 */
#include "picture/fitted_loading.h"

#include "picture/checked_allocation.h"
#include "picture/picture_factory.h"
#include "system/io/file_io_target.h"

namespace {

constexpr uint32_t kTransparentWhite = 0x00FFFFFF;

// The decoder is asked for its cost only if it does not bound its own reductions. For one that
// makes every pixel, 8192 x 8192 just passes and 8192 x 8193 is refused.
bool MayReduceWhole(cPictBase& decoder, cFileIOTarget& stream, int frame, sPictSize size, sPictSize fitted)
{
    return decoder.BoundsItsOwnReductions() ||
           decoder.PixelsMadeToReduce(stream, frame, size, fitted) <= kMostPixelsToReduce;
}

// Gives the picture a cleared buffer of a picture's fitted size and makes that the box.
bool PrepareBox(sPictScaleTarget& box, cPictBase& picture, sPictSize size, uint32_t background)
{
    // A new buffer costs no memory until it is written, whatever size a file's header claims.
    picture.ClearImage();
    if (!picture.AllocPixels(size.width, size.height))
        return false;
    // This follows the allocation, since the box is set up from the picture and its new buffer.
    InitScaleTarget(box, &picture);
    box.background = background;
    box.hasFittedSize = true;
    return true;
}

// A decoder that could not reduce into the box, as for a very thin picture, keeps the image itself.
bool HasKeptImage(const cPictBase& decoder)
{
    return decoder.Pixels() || decoder.DeepPixels();
}

int DecodeIntoBox(cPictBase& decoder, cFileIOTarget& stream, sPictScaleTarget& box)
{
    // The box must be set before Load, which writes into it, and must live until Load returns.
    if (decoder.CanScaleWhileDecoding())
        decoder.SetScaleTarget(&box);
    // A probe, a preview that could not be loaded or a cost query may have left the stream
    // elsewhere.
    stream.Seek(0);
    if (!decoder.Load(&stream))
        return kPictDecodingFailed;
    if (decoder.CanScaleWhileDecoding() && !HasKeptImage(decoder))
        return kPictLoaded;
    return decoder.ResampleInto(&box) ? kPictLoaded : kPictTargetFailed;
}

int FitPreview(cPictBase& preview, cPictBase& target, sPictSize boxSize, uint32_t background)
{
    const sPictSize size{preview.Width(), preview.Height()};
    // A preview that fits keeps its own size, even if it is smaller than the box.
    if (size.FitsIn(boxSize)) {
        if (!preview.MakeShallow())
            return kPictTargetFailed;
        preview.MoveImageTo(target);
        return kPictLoaded;
    }
    const sPictSize fitted = size.FittedIn(boxSize);
    // A thin preview may lose a side: 1000 x 1 in a box of 100 x 100 has a height of 0.1 before
    // rounding.
    if (fitted.IsEmpty())
        return kPictNothingToLoad;
    sPictScaleTarget box;
    return PrepareBox(box, target, fitted, background) && preview.ResampleInto(&box) ? kPictLoaded : kPictTargetFailed;
}

} // namespace

int DecodeScaled(cPictBase* decoder, const sPictInfo& info, cFileIOTarget* stream, cPictBase& target, int64_t boxWidth,
                 int64_t boxHeight, bool allowFullDecode, uint32_t background)
{
    const sPictSize fitted = sPictSize{info.width, info.height}.FittedIn({boxWidth, boxHeight});
    if (!decoder || !stream || fitted.IsEmpty())
        return kPictNothingToLoad;
    if (info.hasPreview) {
        cPictDummy preview;
        // LoadPreview gets pointers to these sides, so it works on a copy: `fitted` is still
        // needed for the full decode.
        sPictSize wanted = fitted;
        // Once a preview is loaded, its result is final, and a failure to fit it does not lead to
        // a full decode.
        if (decoder->LoadPreview(stream, preview, &wanted.width, &wanted.height))
            return FitPreview(preview, target, {boxWidth, boxHeight}, background);
    }
    if (!allowFullDecode)
        return kPictNoPreview;
    // Checked before PrepareBox, so a refused picture leaves the target as it was.
    if (!MayReduceWhole(*decoder, *stream, 0, {info.width, info.height}, fitted))
        return kPictDecodingFailed;
    sPictScaleTarget box;
    return PrepareBox(box, target, fitted, background) ? DecodeIntoBox(*decoder, *stream, box) : kPictTargetFailed;
}

int LoadIntoPicture(cFileIOTarget* stream, cPictBase& target, int64_t boxWidth, int64_t boxHeight, bool allowFullDecode)
{
    if (!stream || boxWidth == 0 || boxHeight == 0)
        return kPictNothingToLoad;
    sPictInfo info;
    const auto decoder = CreatePictureDecoder(*stream, &info);
    if (!decoder)
        return kPictUnknownFormat;
    // The probe has read from the stream, and DecodeScaled expects it at its start.
    stream->Seek(0);
    return DecodeScaled(decoder.get(), info, stream, target, boxWidth, boxHeight, allowFullDecode, kTransparentWhite);
}

int LoadFittedPicture(cFileIOTarget* stream, cPictBase& target, int64_t maxWidth, int64_t maxHeight,
                      uint32_t background)
{
    if (!stream)
        return kPictNothingToLoad;
    sPictInfo info;
    const auto decoder = CreatePictureDecoder(*stream, &info);
    if (!decoder)
        return kPictUnknownFormat;
    decoder->SetLoadThumbnails(false);
    const sPictSize size{info.width, info.height};
    if (size.IsEmpty())
        return kPictNothingToLoad;

    // A missing maximum becomes the picture's own side: 4000 x 3000 with maxima of 1000 and 0 gets
    // the limit 1000 x 3000 and is fitted to 1000 x 750.
    const sPictSize limit{maxWidth ? maxWidth : size.width, maxHeight ? maxHeight : size.height};
    if (!size.FitsIn(limit)) {
        sPictScaleTarget box;
        return PrepareBox(box, target, size.FittedIn(limit), background) ? DecodeIntoBox(*decoder, *stream, box)
                                                                         : kPictDecodingFailed;
    }
    stream->Seek(0);
    if (!decoder->Load(stream))
        return kPictDecodingFailed;
    if (!decoder->MakeShallow())
        return kPictTargetFailed;
    decoder->MoveImageTo(target);
    return kPictLoaded;
}

// Does not check the cost of the reduction; LoadFrameIntoBox does so before it calls this. After a
// failure the target may already hold the new buffer instead of its old image.
bool LoadFrameAtSize(cPictBase& decoder, cFileIOTarget& stream, int frame, cPictBase& target, sPictSize size,
                     uint32_t background)
{
    sPictScaleTarget box;
    if (!PrepareBox(box, target, size, background) || !decoder.SetScaleTarget(&box))
        return false;
    return decoder.LoadFrame(&stream, frame) && (!HasKeptImage(decoder) || decoder.ResampleInto(&box));
}

bool LoadFrameIntoBox(cPictBase& decoder, cFileIOTarget& stream, int frame, sPictSize frameSize, cPictBase& target,
                      sPictSize box, uint32_t background)
{
    if (!frameSize.FitsIn(box)) {
        // Without the minimum, a very thin frame could be fitted to a side of 0, which has no
        // pixels to allocate.
        const sPictSize fitted = frameSize.FittedIn(box).AtLeastOnePixel();
        return MayReduceWhole(decoder, stream, frame, frameSize, fitted) &&
               LoadFrameAtSize(decoder, stream, frame, target, fitted, background);
    }
    if (!decoder.LoadFrame(&stream, frame) || !decoder.MakeShallow())
        return false;
    decoder.MoveImageTo(target);
    return true;
}
