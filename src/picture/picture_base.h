#pragma once

#include "base/buffers.h"
#include "picture/picture_format.h"
#include "picture/picture_prop.h"
#include "picture/pixel.h"
#include "picture/scaled_output.h"

#include <array>
#include <memory>
#include <span>

class cFileIOTarget;

struct sPictInfo {
    int64_t width = 0;
    int64_t height = 0;
    bool hasPreview = false;
};

// The base of every picture decoder, and the in-memory picture that it fills. Rows are stored bottom row first, and y
// counts from there. The caller owns the streams and scale targets. One thread uses a picture at a time.
class cPictBase
{
public:
    virtual ~cPictBase() = default;

    virtual int FormatId() const { return kPictFormatDummy; }
    // True when Load honours a scale target.
    virtual bool CanScaleWhileDecoding() const { return false; }
    // True when the decoder holds a load into a small scale target to a bound of its own: on what the target needs, or
    // on what the file's data pays for.
    virtual bool BoundsItsOwnReductions() const { return false; }
    // For the others, which are held to a bound on it: how many pixels a load of a frame of that size into a scale
    // target of the fitted size makes before it reduces them. All of the frame's unless the decoder makes fewer, which
    // it may read the stream to tell.
    virtual int64_t PixelsMadeToReduce(cFileIOTarget& stream, int frame, sPictSize size, sPictSize fitted);
    virtual bool IsMultiFrame() const { return false; }

    // Decoding. Bad data, a null stream and a lack of memory all give false, and every load ends with the scale target
    // finished and detached. Decoders override the protected operations behind these.
    bool ReadInfo(cFileIOTarget* stream, sPictInfo* info);
    bool Load(cFileIOTarget* stream);
    int FrameCount(cFileIOTarget* stream);
    bool ReadFrameInfo(cFileIOTarget* stream, int frame, uint32_t* width, uint32_t* height);
    bool LoadFrame(cFileIOTarget* stream, int frame);
    bool LoadFrameScaled(cFileIOTarget* stream, cPictBase& target, int64_t boxWidth, int64_t boxHeight, int frame,
                         bool allowFullDecode, uint32_t background);
    // The two sizes are those at which the caller wants to show the picture; null is no limit.
    bool LoadPreview(cFileIOTarget* stream, cPictBase& target, int64_t* width, int64_t* height);
    void SetLoadThumbnails(bool load) { m_loadThumbnails = load; }
    bool LoadsThumbnails() const { return m_loadThumbnails; }

    // The image. A buffer is either null or holds Width() x Height() pixels.
    int64_t Width() const { return m_size.width; }
    int64_t Height() const { return m_size.height; }
    bool IsDeep() const { return m_deep; }
    uint32_t* Pixels() const { return m_pixels.data; }
    uint64_t* DeepPixels() const { return m_deepPixels.data; }
    // A row of the picture's own buffer of that form.
    template <typename Pixel = uint32_t>
    std::span<Pixel> Row(int64_t y)
    {
        return {&Buffer<Pixel>()[y * Width()], static_cast<size_t>(Width())};
    }

    // A new buffer is transparent black; one that already has that form and pixel count keeps its contents.
    bool AllocPixels(int64_t width, int64_t height);
    bool AllocDeepPixels(int64_t width, int64_t height);
    bool AllocFilled(int64_t width, int64_t height, uint32_t colour);
    bool AllocFilledDeep(int64_t width, int64_t height, uint64_t value);
    // Swaps a buffer of exactly width x height pixels in.
    bool AdoptPixels(_typebuf<unsigned int>& buffer, int64_t width, int64_t height);
    void ClearImage();
    void MoveImageTo(cPictBase& target);
    // Both give the 8-bit form; taking leaves the picture empty.
    bool GetBitmap(_typebuf<unsigned int>& out) const;
    bool TakeBitmap(_typebuf<unsigned int>& out);

    bool DeepToBitmap(const uint64_t* pixels, int64_t count, _typebuf<unsigned int>& out) const;
    bool ConvertDeepPixels(const uint64_t* pixels, int64_t count, _typebuf<unsigned int>& out) const;
    // Turns a deep image into the 8-bit form in place. False for an empty picture.
    bool MakeShallow();
    double Divisor() const { return m_conversion.divisor; }
    void SetDivisor(double divisor);
    uint32_t Offset() const { return m_conversion.offset; }
    void SetOffset(int offset);

    // Properties. The typed getters give null for an id of another kind.
    cPictProp* Prop(int id, bool create);
    template <typename Kind>
    Kind* TypedProp(int id, bool create)
    {
        cPictProp* prop = Prop(id, create);
        return prop && prop->Kind() == Kind::kKind ? static_cast<Kind*>(prop) : nullptr;
    }
    cPictPropInt* IntProp(int id) { return TypedProp<cPictPropInt>(id, false); }
    cPictPropDouble* DoubleProp(int id) { return TypedProp<cPictPropDouble>(id, false); }
    cPictPropTimestamp* TimestampProp(int id) { return TypedProp<cPictPropTimestamp>(id, false); }
    cPictPropString* StringProp(int id) { return TypedProp<cPictPropString>(id, false); }
    cPictPropImage* ImageProp(int id) { return TypedProp<cPictPropImage>(id, false); }
    cPictPropRaw* RawProp(int id) { return TypedProp<cPictPropRaw>(id, false); }
    bool RemoveProp(int id);

    // Decoding straight into a box: the caller attaches a target before Load, the decoder does the rest.
    bool SetScaleTarget(sPictScaleTarget* target) { return m_output.Attach(target); }
    sPictScaleTarget* ScaleTarget() const { return m_output.Target(); }
    bool HasScaleTarget() const { return ScaleTarget() != nullptr; }
    bool ScaleTargetReady();
    bool BeginScaledOutput() { return m_output.Begin(m_size); }
    bool PutPixel(int64_t x, int64_t y, uint32_t pixel) { return m_output.PutPixel(x, y, pixel); }
    bool PutDeepPixel(int64_t x, int64_t y, uint64_t pixel) { return PutPixel(x, y, m_conversion(pixel)); }
    bool PutChannel(int64_t x, int64_t y, uint32_t value, int channel);
    // Rows of `width` pixels from column x on, the first at row firstY and each next one a row nearer lastY. False,
    // with nothing written, when the block is not one that can be reduced as a whole: write its rows then.
    bool PutBlock(int64_t x, int64_t firstY, int64_t lastY, std::span<const uint32_t> pixels, int64_t width)
    {
        return m_output.PutBlock(x, firstY, lastY, pixels, width);
    }
    bool PutDeepChannel(int64_t x, int64_t y, uint32_t value, int channel);
    bool NeedsRect(int64_t x0, int64_t x1, int64_t y0, int64_t y1) const { return m_output.NeedsRect(x0, x1, y0, y1); }
    void EndScaledOutput() { m_output.End(); }

    // Whole-picture operations, on whichever form is current.
    bool ResampleInto(sPictScaleTarget* target) const;
    // Moves the source's 8-bit image into the target, reduced where it is larger than the maximum.
    static bool FitInto(cPictBase& source, cPictBase& target, int64_t maxWidth, int64_t maxHeight, uint32_t background);
    bool FlipVertical();
    // Clockwise by 0, 90, 180 or 270 degrees.
    bool Rotate(int degrees);
    // The target gets this picture's form.
    bool ResizeTo(int width, int height, cPictBase& target) const;
    bool ResampleRows(int width, _typebuf<unsigned int>& out) const;
    bool ResampleRowsDeep(int width, _typebuf<uint64_t>& out) const;
    static bool ResampleLines8(const uint32_t* source, int sourceWidth, int rows, int targetWidth, uint32_t* target);
    static bool ResampleLines16(const uint64_t* source, int sourceWidth, int rows, int targetWidth, uint64_t* target);
    // Takes another picture's image, opaque and with its colour range stretched to the full scale. With a scale target
    // the pixels go there, and the caller ends the scaled output.
    bool NormalizeFrom(const cPictBase& source);
    bool NormalizeDeepPixels(const uint64_t* pixels, int64_t width, int64_t height);

protected:
    // What decoders override: ReadInfo and Load at least. The defaults of the others suit a format with one image.
    virtual bool DecodeInfo(cFileIOTarget& stream, sPictInfo& info) = 0;
    virtual bool Decode(cFileIOTarget& stream) = 0;
    virtual int CountFrames(cFileIOTarget& stream);
    virtual bool DecodeFrameInfo(cFileIOTarget& stream, int frame, sPictInfo& info);
    virtual bool DecodeFrame(cFileIOTarget& stream, int frame);
    virtual bool DecodeFrameScaled(cFileIOTarget& stream, cPictBase& target, sPictSize box, int frame,
                                   bool allowFullDecode, uint32_t background);
    virtual bool DecodePreview(cFileIOTarget& stream, cPictBase& target, sPictSize wanted);

    // Has another decoder read a stream from its start, into this picture or into this picture's scale target.
    bool DecodeThrough(cPictBase& inner, cFileIOTarget& stream);

    // Drops the image and records the size of the next, without a buffer.
    void SetImageSize(int64_t width, int64_t height, bool deep = false);

    // Starts an image in the scale target, or else in a new buffer of the picture's own. Its rows are then written by
    // filling OutputRow(y) and calling CommitRow, or, where a row has only every n-th pixel, with WritePixels.
    bool BeginImage(int64_t width, int64_t height, bool deep = false);
    // As BeginImage for an image of a pixel for each block of `side` x `side` of a picture's, the mean of its pixels.
    // In a scale target it lands where the whole picture would.
    bool BeginBlockMeansImage(sPictSize picture, int side);
    bool IsScaling() const { return m_output.IsActive(); }
    template <typename Pixel = uint32_t>
    std::span<Pixel> OutputRow(int64_t y)
    {
        return IsScaling() ? std::get<_typebuf<Pixel>>(m_scratchRow).Span() : Row<Pixel>(y);
    }
    void CommitRow(int64_t y);
    // Writes to the columns firstX, firstX + step, ... as far as the image goes.
    void WritePixels(int64_t y, std::span<const uint32_t> pixels, int64_t firstX = 0, int step = 1);
    void WritePixels(int64_t y, std::span<const uint64_t> pixels, int64_t firstX = 0, int step = 1);

private:
    template <typename Pixel>
    _typebuf<Pixel>& Buffer()
    {
        if constexpr (std::is_same_v<Pixel, uint64_t>)
            return m_deepPixels;
        else
            return m_pixels;
    }
    // Calls `use` with the buffer of the current form; false when there is none.
    template <typename Self, typename Use>
    static bool WithBuffer(Self& self, Use&& use)
    {
        return self.m_deep ? self.m_deepPixels.data && use(self.m_deepPixels)
                           : self.m_pixels.data && use(self.m_pixels);
    }
    template <typename Pixel>
    void Install(_typebuf<Pixel> pixels, sPictSize size)
    {
        SetImageSize(size.width, size.height, std::is_same_v<Pixel, uint64_t>);
        Buffer<Pixel>() = std::move(pixels);
    }
    template <typename Pixel>
    bool Allocate(int64_t width, int64_t height);
    template <typename Pixel>
    void WriteSpread(int64_t y, std::span<const Pixel> pixels, int64_t firstX, int step);
    template <typename Pixel>
    bool Normalize(const Pixel* pixels, sPictSize size);
    bool FinishLoad(bool loaded);
    bool AllocateImage(bool isScaling);

    sPictSize m_size;
    bool m_deep = false;
    bool m_loadThumbnails = true;
    sDeepConversion m_conversion;
    _typebuf<uint32_t> m_pixels;
    _typebuf<uint64_t> m_deepPixels;
    std::array<std::unique_ptr<cPictProp>, kPictPropCount> m_props;
    cScaledOutput m_output;
    std::pair<_typebuf<uint32_t>, _typebuf<uint64_t>> m_scratchRow;
};

// A picture that decodes nothing.
class cPictDummy : public cPictBase
{
protected:
    bool DecodeInfo(cFileIOTarget&, sPictInfo&) override { return false; }
    bool Decode(cFileIOTarget&) override { return false; }
};

// The usual static probe of a decoder class: ReadInfo on a temporary decoder.
template <typename Decoder>
bool ProbeWithReadInfo(cFileIOTarget* stream, sPictInfo* info)
{
    return Decoder().ReadInfo(stream, info);
}

// Points the record at the picture's 8-bit pixels, to fit into them with a background of 0.
void InitScaleTarget(sPictScaleTarget& target, cPictBase* picture);
