#pragma once

#include "picture/formats/jbig2/jbig2_segments.h"
#include "picture/picture_base.h"

class cBilevelBitmap;
class cStreamReader;

// Decodes JBIG2 pages that are made of generic regions; each page is a frame. The pages found in a stream are kept
// until the next ReadInfo, so one decoder serves one stream.
class cPictJBIG2 : public cPictBase
{
public:
    static bool Probe(cFileIOTarget* stream, sPictInfo* info) { return ProbeWithReadInfo<cPictJBIG2>(stream, info); }

    int FormatId() const override { return kPictFormatJBIG2; }
    bool CanScaleWhileDecoding() const override { return true; }
    // All the pixels of its regions, billions of which a few bytes can code, and the page's reduced to a few times the
    // target's.
    int64_t PixelsMadeToReduce(cFileIOTarget& stream, int frame, sPictSize size, sPictSize fitted) override;
    bool IsMultiFrame() const override { return true; }

protected:
    bool DecodeInfo(cFileIOTarget& stream, sPictInfo& info) override;
    bool Decode(cFileIOTarget& stream) override { return DecodeFrame(stream, 0); }
    int CountFrames(cFileIOTarget& stream) override;
    bool DecodeFrameInfo(cFileIOTarget& stream, int frame, sPictInfo& info) override;
    bool DecodeFrame(cFileIOTarget& stream, int frame) override;
    bool DecodeFrameScaled(cFileIOTarget& stream, cPictBase& target, sPictSize box, int frame, bool allowFullDecode,
                           uint32_t background) override;

private:
    bool IsParsed() const { return !m_file.pages.empty(); }
    const sJBIG2Page* FindPage(cFileIOTarget& stream, int frame);
    bool DecodeWhole(cStreamReader& in, const sJBIG2Page& page);
    // For scaled output.
    bool DecodeReduced(cStreamReader& in, const sJBIG2Page& page, int64_t reduction);

    sJBIG2File m_file;
};
