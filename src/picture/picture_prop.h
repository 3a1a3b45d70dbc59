// Typed facts that a decoder attaches to its picture. Each id has one fixed kind.
#pragma once

#include "base/buffers.h"
#include "base/guardchar.h"

#include <cstdint>
#include <memory>

class cPictBase;

// The values index the picture's table of props, so they run from 0 without gaps, and
// kPictPropCount has to stay last as the bound that Prop checks.
enum ePictPropId {
    kPictPropText,
    kPictPropDateTimeOriginal,
    kPictPropDateTime,
    kPictPropMake,
    kPictPropModel,
    kPictPropExposureTime,
    kPictPropFNumber,
    kPictPropISO,
    kPictPropXResolution,
    kPictPropYResolution,
    kPictPropResolutionUnit,
    kPictPropMirror,
    kPictPropRotation,
    kPictPropThumbnail,
    kPictPropPreview,
    kPictPropGPSLatitude,
    kPictPropGPSLongitude,
    kPictPropGPSAltitude,
    kPictPropWidth,
    kPictPropHeight,
    kPictPropCompression,
    kPictPropMakerNote,
    kPictPropCount
};

enum ePictPropKind {
    kPictPropKindInt,
    kPictPropKindDouble,
    kPictPropKindTimestamp,
    kPictPropKindString,
    kPictPropKindImage,
    kPictPropKindRaw
};

// Props are held and destroyed through this base, hence the virtual destructor. Kind() tells which
// derived class a pointer may be cast to.
class cPictProp
{
public:
    virtual ~cPictProp() = default;
    virtual int Kind() const = 0;
};

template <ePictPropKind kind>
class _pictprop : public cPictProp
{
public:
    // The kind as a compile-time constant of the class, to compare with Kind() of an object known
    // only by its base.
    static constexpr int kKind = kind;
    int Kind() const override { return kind; }
};

class cPictPropInt : public _pictprop<kPictPropKindInt>
{
public:
    int32_t value = 0;
};

class cPictPropDouble : public _pictprop<kPictPropKindDouble>
{
public:
    double value = 0;
};

class cPictPropTimestamp : public _pictprop<kPictPropKindTimestamp>
{
public:
    // A month or day of 0 is no calendar date, so an unfilled timestamp can be told from a real
    // one.
    uint16_t year = 0;
    uint8_t month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

class cPictPropString : public _pictprop<kPictPropKindString>
{
public:
    _guardchar<char> text;
};

class cPictPropImage : public _pictprop<kPictPropKindImage>
{
public:
    cPictPropImage();
    ~cPictPropImage() override;

    // Owned by the prop; null until a picture is set.
    std::unique_ptr<cPictBase> picture;
};

class cPictPropRaw : public _pictprop<kPictPropKindRaw>
{
public:
    _typebuf<unsigned char> bytes;
    int64_t offset = 0; // where in the stream the block was read
};
