// The DICOM readers. Both read their stream from its start, wherever it stands.
#pragma once

#include "picture/formats/dicom/element_walker.h"
#include "picture/picture_base.h"

#include <optional>

// Shows the images of a DICOM file, an icon image too, as the frames of one picture. The first operation parses the
// stream; later ones answer from what it found, until Reset.
class cPictDICOMBase : public cPictBase
{
public:
    bool CanScaleWhileDecoding() const override { return true; }
    // Native frames are as large as their data, and a compressed one is held to its codec's bound.
    bool BoundsItsOwnReductions() const override { return true; }
    bool IsMultiFrame() const override { return true; }
    void Reset();

protected:
    explicit cPictDICOMBase(eDICOMSyntax syntax) : m_syntax(syntax) {}

    bool DecodeInfo(cFileIOTarget& stream, sPictInfo& info) override { return DecodeFrameInfo(stream, 0, info); }
    bool Decode(cFileIOTarget& stream) override { return DecodeFrame(stream, 0); }
    int CountFrames(cFileIOTarget& stream) override;
    bool DecodeFrameInfo(cFileIOTarget& stream, int index, sPictInfo& info) override;
    bool DecodeFrame(cFileIOTarget& stream, int index) override;
    bool DecodeFrameScaled(cFileIOTarget& stream, cPictBase& target, sPictSize box, int index, bool allowFullDecode,
                           uint32_t background) override;

private:
    // Frames of one size that follow each other in one Pixel Data value.
    struct sFrameRun {
        sDICOMFrame first;
        uint32_t count = 1;
    };

    bool IsLegacy() const { return m_syntax == eDICOMSyntax::Implicit; }
    void ParseFile(cFileIOTarget& stream);
    void AddFrames(sDICOMFrame record);
    std::optional<sDICOMFrame> FindFrame(cFileIOTarget& stream, int index);
    bool IsNative(const sDICOMFrame& frame) const;
    template <typename Pixel>
    bool DecodeNative(cFileIOTarget& stream, const sDICOMFrame& frame);
    bool DecodeEncapsulated(cFileIOTarget& stream, const sDICOMFrame& frame);
    static bool HasTheFramesSize(const sPictInfo& inner, const sDICOMFrame& frame);
    bool DecodeJpeg2000(cFileIOTarget& window);
    bool DecodeJpeg(cFileIOTarget& window, const sDICOMFrame& frame);
    std::optional<sPictSize> ReducedSize() const;

    const eDICOMSyntax m_syntax;
    std::vector<sFrameRun> m_frames;
};

// A file with a preamble and explicit value representations.
class cPictDICOM : public cPictDICOMBase
{
public:
    cPictDICOM() : cPictDICOMBase(eDICOMSyntax::Explicit) {}

    static bool Probe(cFileIOTarget* stream, sPictInfo* info) { return ProbeWithReadInfo<cPictDICOM>(stream, info); }

    int FormatId() const override { return kPictFormatDICOM; }
};

// A bare data set in the style of ACR-NEMA.
class cPictDICOMLegacy : public cPictDICOMBase
{
public:
    cPictDICOMLegacy() : cPictDICOMBase(eDICOMSyntax::Implicit) {}

    static bool Probe(cFileIOTarget* stream, sPictInfo* info)
    {
        return ProbeWithReadInfo<cPictDICOMLegacy>(stream, info);
    }

    int FormatId() const override { return kPictFormatDICOMLegacy; }
};
