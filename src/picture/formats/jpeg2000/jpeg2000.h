// The JPEG 2000 decoders. Both read their stream from its start, wherever it stands, and give the 8-bit form.
#pragma once

#include "picture/formats/jpeg2000/jpeg2000_budget.h"
#include "picture/picture_base.h"

#include <optional>

struct opj_image;

enum class eJpeg2000Form { Codestream, File };

// Turns the components that OpenJPEG decodes into pixels. For a scale target that shows the whole picture, only as
// many resolution levels are decoded as it needs.
class cPictJP2Base : public cPictBase
{
public:
    bool CanScaleWhileDecoding() const override { return true; }
    // By the samples of the resolution that it decodes.
    bool BoundsItsOwnReductions() const override { return true; }
    // What this decoder reads of the stream is also held to that budget, and spent there; it must outlive the decoder.
    void ShareBudget(sJpeg2000Budget* budget) { m_sharedBudget = budget; }

protected:
    explicit cPictJP2Base(eJpeg2000Form form) : m_form(form) {}

    bool DecodeInfo(cFileIOTarget& stream, sPictInfo& info) override;
    bool Decode(cFileIOTarget& stream) override;

private:
    std::optional<sPictSize> SizeToFit(sPictSize image) const;
    bool ConvertComponents(const opj_image& image, int reduction);

    const eJpeg2000Form m_form;
    sJpeg2000Budget* m_sharedBudget = nullptr;
};

// A bare codestream.
class cPictJ2K : public cPictJP2Base
{
public:
    cPictJ2K() : cPictJP2Base(eJpeg2000Form::Codestream) {}

    static bool Probe(cFileIOTarget* stream, sPictInfo* info) { return ProbeWithReadInfo<cPictJ2K>(stream, info); }

    int FormatId() const override { return kPictFormatJ2K; }
};

// A codestream in the boxes of a JP2 file. ICC profiles are not applied.
class cPictJP2 : public cPictJP2Base
{
public:
    cPictJP2() : cPictJP2Base(eJpeg2000Form::File) {}

    static bool Probe(cFileIOTarget* stream, sPictInfo* info) { return ProbeWithReadInfo<cPictJP2>(stream, info); }

    int FormatId() const override { return kPictFormatJP2; }
};
