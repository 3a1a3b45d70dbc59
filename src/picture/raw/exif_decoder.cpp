#include "picture/raw/exif_decoder.h"

#include "picture/formats/jpeg/jpeg.h"
#include "picture/raw/tiff_directory.h"
#include "system/io/buf_wrapper_io.h"

namespace {

constexpr int kTiffMagic = 42;
constexpr uint32_t kTiffHeaderSize = 8;

enum eTag {
    kTagLatitudeSide = 1,
    kTagLatitude = 2,
    kTagLongitudeSide = 3,
    kTagLongitude = 4,
    kTagAltitudeSide = 5,
    kTagAltitude = 6,
    kTagWidth = 256,
    kTagHeight = 257,
    kTagCompression = 259,
    kTagMake = 271,
    kTagModel = 272,
    kTagOrientation = 274,
    kTagXResolution = 282,
    kTagYResolution = 283,
    kTagResolutionUnit = 296,
    kTagDateTime = 306,
    kTagThumbnailOffset = 513,
    kTagThumbnailLength = 514,
    kTagExposureTime = 33434,
    kTagFNumber = 33437,
    kTagExifDirectory = 34665,
    kTagGPSDirectory = 34853,
    kTagISO = 34855,
    kTagDateTimeOriginal = 36867,
    kTagMakerNote = 37500,
    kTagInteroperabilityDirectory = 40965,
};

constexpr uint32_t kUnitCentimetre = 3;
constexpr uint32_t kBelowSeaLevel = 1;
constexpr double kDegreesPerMinute = 0.01666666666666667;

// Mirror and rotation by the orientation's value.
constexpr std::pair<int, int> kOrientations[] = {{0, 0},  {0, 0},   {1, 0},   {0, 180}, {2, 0},
                                                 {1, 90}, {0, 270}, {1, 270}, {0, 90}};

template <typename Kind, typename Value>
void SetValue(cPictBase& picture, int id, const std::optional<Value>& value)
{
    if (value)
        picture.TypedProp<Kind>(id, true)->value = *value;
}

void StoreInteger(cPictBase& picture, int id, const sTiffEntry& entry)
{
    SetValue<cPictPropInt>(picture, id, entry.Unsigned());
}

void StoreNumber(cPictBase& picture, int id, const sTiffEntry& entry)
{
    SetValue<cPictPropDouble>(picture, id, entry.Number());
}

void StoreResolution(cPictBase& picture, int id, const sTiffEntry& entry)
{
    if (entry.Number() > 0.0)
        StoreNumber(picture, id, entry);
}

void StoreUnit(cPictBase& picture, int id, const sTiffEntry& entry)
{
    if (const auto unit = entry.Unsigned())
        picture.TypedProp<cPictPropInt>(id, true)->value = unit == kUnitCentimetre ? 0 : 1;
}

void StoreOrientation(cPictBase& picture, int id, const sTiffEntry& entry)
{
    if (const auto value = entry.Unsigned()) {
        const auto [mirror, rotation] = kOrientations[*value < std::size(kOrientations) ? *value : 0];
        picture.TypedProp<cPictPropInt>(id, true)->value = id == kPictPropMirror ? mirror : rotation;
    }
}

void StoreText(cPictBase& picture, int id, const sTiffEntry& entry)
{
    if (const auto text = entry.Text())
        picture.TypedProp<cPictPropString>(id, true)->text.Assign(*text);
}

// "YYYY:MM:DD HH:MM:SS". A camera that does not know the time writes blanks.
void StoreTimestamp(cPictBase& picture, int id, const sTiffEntry& entry)
{
    constexpr std::string_view pattern = "0000:00:00 00:00:00";
    const std::string_view text = entry.Text().value_or("");
    if (text.size() < pattern.size())
        return;
    std::array<int, 6> fields{};
    for (size_t i = 0, field = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '0')
            ++field;
        else if (text[i] >= '0' && text[i] <= '9')
            fields[field] = fields[field] * 10 + (text[i] - '0');
        else
            return;
    }
    auto& stamp = *picture.TypedProp<cPictPropTimestamp>(id, true);
    stamp.year = fields[0];
    stamp.month = fields[1];
    stamp.day = fields[2];
    stamp.hour = fields[3];
    stamp.minute = fields[4];
    stamp.second = fields[5];
}

void StoreBytes(cPictBase& picture, int id, const sTiffEntry& entry)
{
    if (entry.values.Size() == 0)
        return;
    auto& raw = *picture.TypedProp<cPictPropRaw>(id, true);
    raw.bytes.Assign(entry.values.All());
    raw.offset = entry.offset;
}

constexpr struct {
    int tag;
    int property;
    void (*store)(cPictBase&, int, const sTiffEntry&);
} kProperties[] = {
    {kTagWidth, kPictPropWidth, StoreInteger},
    {kTagHeight, kPictPropHeight, StoreInteger},
    {kTagCompression, kPictPropCompression, StoreInteger},
    {kTagMake, kPictPropMake, StoreText},
    {kTagModel, kPictPropModel, StoreText},
    {kTagOrientation, kPictPropMirror, StoreOrientation},
    {kTagOrientation, kPictPropRotation, StoreOrientation},
    {kTagXResolution, kPictPropXResolution, StoreResolution},
    {kTagYResolution, kPictPropYResolution, StoreResolution},
    {kTagResolutionUnit, kPictPropResolutionUnit, StoreUnit},
    {kTagDateTime, kPictPropDateTime, StoreTimestamp},
    {kTagExposureTime, kPictPropExposureTime, StoreNumber},
    {kTagFNumber, kPictPropFNumber, StoreNumber},
    {kTagISO, kPictPropISO, StoreInteger},
    {kTagDateTimeOriginal, kPictPropDateTimeOriginal, StoreTimestamp},
    {kTagMakerNote, kPictPropMakerNote, StoreBytes},
};

void StorePosition(cPictBase& picture, const cTiffDirectory& gps)
{
    const auto store = [&](int id, std::optional<double> value, bool negative) {
        if (value)
            picture.TypedProp<cPictPropDouble>(id, true)->value = negative ? -*value : *value;
    };
    const auto angle = [&](int tag) {
        const auto degrees = gps[tag].Number(0);
        return degrees ? *degrees + gps[tag].Number(1).value_or(0) * kDegreesPerMinute : degrees;
    };
    store(kPictPropGPSLatitude, angle(kTagLatitude), gps[kTagLatitudeSide].Text() == "S");
    store(kPictPropGPSLongitude, angle(kTagLongitude), gps[kTagLongitudeSide].Text() == "W");
    store(kPictPropGPSAltitude, gps[kTagAltitude].Number(), gps[kTagAltitudeSide].Unsigned() == kBelowSeaLevel);
}

void StoreThumbnail(cPictBase& picture, const cByteReader& block, const cTiffDirectory& directory, bool load)
{
    const uint32_t offset = directory[kTagThumbnailOffset].Unsigned().value_or(0);
    const cByteReader bytes = block.Sub(offset, directory[kTagThumbnailLength].Unsigned().value_or(0));
    if (offset < kTiffHeaderSize || bytes.Size() == 0)
        return;
    auto thumbnail = std::make_unique<cPictJPEG>();
    // It may hold Exif data with a thumbnail again.
    thumbnail->SetLoadThumbnails(false);
    cBufWrapperIO stream(bytes.All());
    if (load && !thumbnail->Load(&stream))
        thumbnail->ClearImage();
    picture.TypedProp<cPictPropImage>(kPictPropThumbnail, true)->picture = std::move(thumbnail);
}

// Gives the offset of the first directory, and sets the reader's byte order.
std::optional<uint32_t> ReadHeader(cByteReader& block)
{
    const std::string_view order = block.Text(2);
    block.SetOrder(order == "MM" ? std::endian::big : std::endian::little);
    if ((order != "II" && order != "MM") || block.U16() != kTiffMagic)
        return std::nullopt;
    const uint32_t first = block.U32();
    return first >= kTiffHeaderSize && first <= block.Size() ? std::optional(first) : std::nullopt;
}

} // namespace

bool cExifDecoder::DecodeStream(cPictBase& picture, cFileIOTarget& stream, uint64_t start)
{
    cStreamReader in(stream);
    _typebuf<unsigned char> bytes;
    if (!in.Seek(start) || !in.ReadBlock(bytes, in.Remaining()))
        return false;
    cByteReader block(bytes);
    const auto firstOffset = ReadHeader(block);
    if (!firstOffset)
        return false;

    std::vector<uint32_t> visited;
    const auto visit = [&](std::optional<uint32_t> offset) {
        if (offset < kTiffHeaderSize || std::ranges::count(visited, *offset) > 0)
            return cTiffDirectory();
        visited.push_back(*offset);
        return cTiffDirectory(block, *offset);
    };
    const cTiffDirectory image = visit(firstOffset);
    const cTiffDirectory exif = visit(image[kTagExifDirectory].Unsigned());
    const cTiffDirectory gps = visit(image[kTagGPSDirectory].Unsigned());
    const cTiffDirectory interoperability = visit(exif[kTagInteroperabilityDirectory].Unsigned());
    const cTiffDirectory thumbnail = visit(image.Next());

    // The later directories overwrite the earlier, so the thumbnail's only fills gaps.
    for (const cTiffDirectory* directory : {&thumbnail, &interoperability, &exif, &image})
        for (const auto& row : kProperties) {
            sTiffEntry entry = (*directory)[row.tag];
            entry.offset += start;
            row.store(picture, row.property, entry);
        }
    StorePosition(picture, gps);
    StoreThumbnail(picture, block, thumbnail, m_loadThumbnail);
    return true;
}
