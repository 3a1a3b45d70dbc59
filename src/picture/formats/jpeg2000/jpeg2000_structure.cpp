#include "picture/formats/jpeg2000/jpeg2000_structure.h"

#include "base/byte_reader.h"
#include "picture/formats/jpeg2000/jpeg2000_count.h"
#include "picture/formats/jpeg2000/jpeg2000_progression.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace {

constexpr uint16_t kStartOfCodestream = 0xFF4F, kImageAndTileSize = 0xFF51, kCodingStyle = 0xFF52,
                   kComponentCodingStyle = 0xFF53, kQuantization = 0xFF5C, kComponentQuantization = 0xFF5D,
                   kRegionOfInterest = 0xFF5E, kProgressionOrderChange = 0xFF5F, kStartOfTilePart = 0xFF90,
                   kStartOfData = 0xFF93, kEndOfCodestream = 0xFFD9;
constexpr int kMostLevels = 32;
// A tile part names its tile in 16 bits, and 65535 is no tile.
constexpr uint64_t kMostTiles = 65535;
constexpr uint8_t kDefaultPrecinctExponent = 15;
constexpr uint8_t kOwnPrecincts = 1;
constexpr int kCodeBlockExponentBase = 2;
constexpr size_t kTilePartHeaderSize = 12;

// What OpenJPEG 2.5 was measured to take: for each component of a tile at the main header, and for each code block
// and each precinct of a tile when it decodes one.
constexpr uint64_t kBytesPerTileComponent = 10 << 10;
constexpr uint64_t kBytesPerCodeBlock = 320;
constexpr uint64_t kBytesPerPrecinct = 256;
// Any file may have its bookkeeping take this much, some 40 MB of tile components, and a larger one 160 bytes for each
// of its own; a photo of 6000 x 4000 in blocks of 64 x 64 samples needs 8 MB.
constexpr uint64_t kBookkeepingOfAnyFile = 64 << 20;
constexpr uint64_t kBookkeepingPerFileByte = 160;
// Beyond any file's size, so that a file of gigabytes can't claim all memory either.
constexpr uint64_t kMostBookkeeping = 384 << 20;

// OpenJPEG visits every packet of a tile, one for each layer and precinct, and in each that has data every code block
// of the precinct; it also keeps two bytes for each layer, component, resolution and the most precincts that any
// resolution of the tile has. Each progression that it follows walks over the packets again, and one by position also
// over the positions of its precincts. A complete file spends a byte at least on each packet, so any file may have 64
// Mi visits, some 0.7 seconds, and a larger one 16 for each byte of its own, up to some three seconds; a photo of 6000
// x 4000 in 20 layers needs a million.
constexpr uint64_t kBytesPerPacketFlag = 2;
constexpr uint64_t kVisitsOfAnyFile = 64 << 20;
constexpr uint64_t kVisitsPerFileByte = 16;
constexpr uint64_t kMostVisits = 256 << 20;

// How one component of a tile is coded, as far as its bookkeeping goes.
struct sCoding {
    uint8_t levels = 0;
    uint8_t blockWidth = 6, blockHeight = 6; // exponents
    std::array<uint8_t, kMostLevels + 1> precinctWidth{}, precinctHeight{};
};

struct sComponent {
    uint8_t dx = 1, dy = 1;
};

struct sImage {
    uint32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    uint32_t tileX0 = 0, tileY0 = 0, tileWidth = 0, tileHeight = 0;
    std::vector<sComponent> components;
    uint64_t TilesAcross() const { return CeilDiv(uint64_t{x1} - tileX0, tileWidth); }
    uint64_t TilesDown() const { return CeilDiv(uint64_t{y1} - tileY0, tileHeight); }
    // Each is below 2^32, so their product can't wrap.
    uint64_t TileCount() const { return TilesAcross() * TilesDown(); }
};

std::optional<cByteReader> ReadSegment(cStreamReader& in, _typebuf<unsigned char>& payload)
{
    const uint16_t length = in.U16BE();
    if (in.Failed() || length < 2 || !in.ReadBlock(payload, length - 2))
        return std::nullopt;
    return cByteReader(payload.Span(), std::endian::big);
}

// The first tile holds the image's first sample, and the tiles are as many as a tile part can name.
bool HasSoundTiles(const sImage& image)
{
    const bool hasArea = image.x1 > image.x0 && image.y1 > image.y0 && image.tileWidth > 0 && image.tileHeight > 0;
    const bool firstTileHoldsTheOrigin = image.tileX0 <= image.x0 && image.tileY0 <= image.y0 &&
                                         uint64_t{image.tileX0} + image.tileWidth > image.x0 &&
                                         uint64_t{image.tileY0} + image.tileHeight > image.y0;
    return hasArea && firstTileHoldsTheOrigin && image.TileCount() <= kMostTiles;
}

bool ReadImageAndTileSize(cByteReader in, sImage& image)
{
    in.Skip(2);
    image.x1 = in.U32(), image.y1 = in.U32(), image.x0 = in.U32(), image.y0 = in.U32();
    image.tileWidth = in.U32(), image.tileHeight = in.U32(), image.tileX0 = in.U32(), image.tileY0 = in.U32();
    const uint16_t count = in.U16();
    if (count > kJpeg2000MostComponents)
        return false;
    for (uint16_t i = 0; i < count && in.Ok(); ++i) {
        in.Skip(1);
        sComponent component;
        component.dx = in.U8(), component.dy = in.U8();
        image.components.push_back(component);
    }
    return in.Ok() && count > 0 && HasSoundTiles(image) &&
           std::ranges::none_of(image.components, [](const sComponent& c) { return c.dx == 0 || c.dy == 0; });
}

// The part that COD and COC share: levels, code block size, style, transform and the precincts.
bool ReadCodingOfComponent(cByteReader& in, bool ownPrecincts, sCoding& coding)
{
    coding.levels = in.U8();
    coding.blockWidth = in.U8() + kCodeBlockExponentBase, coding.blockHeight = in.U8() + kCodeBlockExponentBase;
    in.Skip(2);
    if (!in.Ok() || coding.levels > kMostLevels)
        return false;
    for (int level = 0; level <= coding.levels; ++level) {
        const uint8_t sizes = ownPrecincts ? in.U8() : kDefaultPrecinctExponent * 17;
        coding.precinctWidth[level] = sizes & 15, coding.precinctHeight[level] = sizes >> 4;
    }
    return in.Ok();
}

// The codings of the components in one header, each with whether a COC of that header gave it; the layers and the
// progression order that its COD gives the whole tile; and the progressions that order changes have given so far,
// which a tile's header adds to the main header's.
struct sCodings {
    std::vector<sCoding> coding;
    std::vector<bool> ownMarker;
    uint16_t layers = 1;
    uint8_t order = 0;
    std::vector<sProgression> progressions;

    explicit sCodings(size_t components) : coding(components), ownMarker(components) {}
    // Those of a tile start from the main header's, and a COD of the tile replaces them all.
    sCodings ForTile() const
    {
        sCodings tile = *this;
        tile.ownMarker.assign(tile.ownMarker.size(), false);
        return tile;
    }
};

// A COD gives the coding to every component that no COC of its header has given one, whichever comes first.
bool ReadCoding(uint16_t marker, cByteReader in, sCodings& codings)
{
    if (marker == kCodingStyle) {
        const uint8_t style = in.U8();
        codings.order = in.U8();
        codings.layers = in.U16();
        in.Skip(1); // the component transform
        sCoding coding;
        if (codings.layers == 0 || !ReadCodingOfComponent(in, style & kOwnPrecincts, coding))
            return false;
        for (size_t i = 0; i < codings.coding.size(); ++i)
            if (!codings.ownMarker[i])
                codings.coding[i] = coding;
        return true;
    }
    const size_t count = codings.coding.size();
    const uint16_t component = count < 257 ? in.U8() : in.U16();
    const uint8_t style = in.U8();
    if (component >= count || !ReadCodingOfComponent(in, style & kOwnPrecincts, codings.coding[component]))
        return false;
    codings.ownMarker[component] = true;
    return true;
}

// Those of one component of one tile, and the most precincts that one of its resolutions has.
struct sComponentCount {
    uint64_t blocks = 0, precincts = 0, mostPrecincts = 0;
};

sComponentCount CountComponent(uint64_t width, uint64_t height, const sCoding& coding)
{
    sComponentCount count;
    for (int level = 0; level <= coding.levels; ++level) {
        const int shift = coding.levels - level;
        const uint64_t levelWidth = CeilDiv(width, uint64_t(1) << shift),
                       levelHeight = CeilDiv(height, uint64_t(1) << shift);
        const int bandShift = level > 0 ? 1 : 0;
        const int bands = level > 0 ? 3 : 1;
        const int blockWidth = std::min<int>(coding.blockWidth, coding.precinctWidth[level] - bandShift);
        const int blockHeight = std::min<int>(coding.blockHeight, coding.precinctHeight[level] - bandShift);
        const uint64_t bandWidth = CeilDiv(levelWidth, uint64_t(1) << bandShift);
        const uint64_t bandHeight = CeilDiv(levelHeight, uint64_t(1) << bandShift);
        const uint64_t blocks = Product(
            bands, Product(Spans(bandWidth, std::max(blockWidth, 0)), Spans(bandHeight, std::max(blockHeight, 0))));
        const uint64_t precincts =
            Product(Spans(levelWidth, coding.precinctWidth[level]), Spans(levelHeight, coding.precinctHeight[level]));
        count.blocks = Sum(count.blocks, blocks);
        count.precincts = Sum(count.precincts, precincts);
        count.mostPrecincts = std::max(count.mostPrecincts, precincts);
    }
    return count;
}

// What the tiles counted so far cost, and the fewest levels of resolution that any of their components has.
struct sTally {
    sJpeg2000Cost cost;
    int fewestLevels = kMostLevels;
};

// The smallest precinct of a component across and down, in the grid of the whole image.
struct sStep {
    uint64_t across = UINT64_MAX, down = UINT64_MAX;
};

sStep SmallestPrecinct(const sComponent& component, const sCoding& coding)
{
    sStep step;
    for (int level = 0; level <= coding.levels; ++level) {
        const int shift = coding.levels - level;
        step.across = std::min(step.across, uint64_t{component.dx} << (coding.precinctWidth[level] + shift));
        step.down = std::min(step.down, uint64_t{component.dy} << (coding.precinctHeight[level] + shift));
    }
    return step;
}

// The tile's extent in the grid of the whole image.
struct sArea {
    uint64_t left, top, right, bottom;

    uint64_t Positions(sStep step) const
    {
        return Product(Steps(right - left, step.across), Steps(bottom - top, step.down));
    }
};

sArea AreaOfTile(const sImage& image, uint64_t tile)
{
    const uint64_t column = tile % image.TilesAcross(), row = tile / image.TilesAcross();
    return {std::max<uint64_t>(image.tileX0 + column * image.tileWidth, image.x0),
            std::max<uint64_t>(image.tileY0 + row * image.tileHeight, image.y0),
            std::min<uint64_t>(image.tileX0 + (column + 1) * image.tileWidth, image.x1),
            std::min<uint64_t>(image.tileY0 + (row + 1) * image.tileHeight, image.y1)};
}

void ChargeProgressions(const sTileShape& shape, std::span<const sProgression> progressions, sTally& tally)
{
    for (const sProgression& progression : progressions)
        tally.cost.visits = Sum(tally.cost.visits, ProgressionVisits(shape, progression));
}

// Counts the bookkeeping of a tile and the walks of its progressions, and gives the shape that the order changes of a
// later tile part walk over.
sTileShape CountTile(const sImage& image, uint64_t tile, const sCodings& codings, sTally& tally)
{
    const sArea area = AreaOfTile(image, tile);
    sTileShape shape{.layers = codings.layers, .components = image.components.size()};
    uint64_t blocksAndPrecincts = 0;
    sStep smallest;
    for (size_t i = 0; i < image.components.size(); ++i) {
        const sComponent& component = image.components[i];
        const sCoding& coding = codings.coding[i];
        const uint64_t width = CeilDiv(area.right, component.dx) - CeilDiv(area.left, component.dx);
        const uint64_t height = CeilDiv(area.bottom, component.dy) - CeilDiv(area.top, component.dy);
        const sComponentCount count = CountComponent(width, height, coding);
        const uint64_t bytes =
            Sum(Product(count.blocks, kBytesPerCodeBlock), Product(count.precincts, kBytesPerPrecinct));
        tally.cost.bytes = Sum(tally.cost.bytes, bytes);
        blocksAndPrecincts = Sum(blocksAndPrecincts, Sum(count.blocks, count.precincts));
        shape.mostPrecincts = std::max(shape.mostPrecincts, count.mostPrecincts);
        shape.resolutions = std::max<uint64_t>(shape.resolutions, coding.levels + 1);
        tally.fewestLevels = std::min<int>(tally.fewestLevels, coding.levels);

        const sStep step = SmallestPrecinct(component, coding);
        shape.mostPositionsOfAComponent = std::max(shape.mostPositionsOfAComponent, area.Positions(step));
        smallest = {std::min(smallest.across, step.across), std::min(smallest.down, step.down)};
    }
    shape.positions = area.Positions(smallest);

    const uint64_t flags =
        Product(Product(codings.layers + 1, shape.components), Product(shape.resolutions, shape.mostPrecincts));
    tally.cost.bytes = Sum(tally.cost.bytes, Product(flags, kBytesPerPacketFlag));
    // Each packet is read once, however many progressions walk over it.
    tally.cost.visits = Sum(tally.cost.visits, Product(codings.layers, blocksAndPrecincts));
    // Order changes take the place of the progression that the coding style names, whose walk over the packets is
    // that over the flags.
    const sProgression named{.order = codings.order,
                             .endLayer = codings.layers,
                             .endResolution = uint8_t(shape.resolutions),
                             .endComponent = uint16_t(shape.components)};
    if (codings.progressions.empty())
        tally.cost.visits = Sum(tally.cost.visits, Sum(flags, PositionVisits(shape, named)));
    else
        ChargeProgressions(shape, codings.progressions, tally);
    return shape;
}

// Reads the markers of a header up to the one that ends it, and gives that one; codings that they set go to `codings`,
// and the progressions of order changes to `progressions`. Only the main header and the first tile part of a tile may
// set how the tile is coded: without `codings`, a marker that does is refused. Any tile part may add progressions.
std::optional<uint16_t> ReadHeaderMarkers(cStreamReader& in, sCodings* codings, std::vector<sProgression>& progressions)
{
    _typebuf<unsigned char> payload;
    for (;;) {
        const uint16_t marker = in.U16BE();
        if (in.Failed())
            return std::nullopt;
        if (marker == kStartOfTilePart || marker == kStartOfData || marker == kEndOfCodestream)
            return marker;
        const bool isCoding = marker == kCodingStyle || marker == kComponentCodingStyle;
        const bool setsCoding =
            isCoding || marker == kQuantization || marker == kComponentQuantization || marker == kRegionOfInterest;
        if (setsCoding && !codings)
            return std::nullopt;
        const auto segment = ReadSegment(in, payload);
        if (!segment)
            return std::nullopt;
        if (isCoding && !ReadCoding(marker, *segment, *codings))
            return std::nullopt;
        if (marker == kProgressionOrderChange && !ReadProgressions(*segment, progressions))
            return std::nullopt;
    }
}

// A tile that a tile part has described, and the progressions that it has.
struct sDescribedTile {
    sTileShape shape;
    size_t progressions = 0;
};

// The tiles that no tile part describes are coded as the main header says. False when the tiles cost more than the
// budget, or a header is unsound; the tally holds what was counted up to there.
bool CountTiles(cStreamReader& in, const sImage& image, const sCodings& mainCodings, sJpeg2000Budget budget,
                sTally& tally)
{
    const uint64_t tileCount = image.TileCount();
    std::vector<std::optional<sDescribedTile>> described(tileCount);
    for (uint64_t start = in.Position() - 2; budget.Holds(tally.cost);) {
        // At the tile part's marker, which the walk has read.
        const uint16_t length = in.U16BE(), tile = in.U16BE();
        const uint32_t partLength = in.U32BE();
        in.Skip(2);
        if (in.Failed() || length != kTilePartHeaderSize - 2 || tile >= tileCount)
            return false;
        if (described[tile]) {
            std::vector<sProgression> added;
            if (ReadHeaderMarkers(in, nullptr, added) != kStartOfData)
                return false;
            described[tile]->progressions += added.size();
            if (described[tile]->progressions > kMostProgressions)
                return false;
            ChargeProgressions(described[tile]->shape, added, tally);
        } else {
            sCodings codings = mainCodings.ForTile();
            if (ReadHeaderMarkers(in, &codings, codings.progressions) != kStartOfData)
                return false;
            described[tile] = {CountTile(image, tile, codings, tally), codings.progressions.size()};
        }
        if (partLength == 0 || !in.Seek(start + partLength) || in.U16BE() != kStartOfTilePart)
            break;
        start += partLength;
    }
    for (uint64_t tile = 0; tile < tileCount && budget.Holds(tally.cost); ++tile)
        if (!described[tile])
            CountTile(image, tile, mainCodings, tally);
    return budget.Holds(tally.cost);
}

bool ReadImage(cStreamReader& in, sImage& image)
{
    _typebuf<unsigned char> payload;
    if (in.U16BE() != kStartOfCodestream || in.U16BE() != kImageAndTileSize)
        return false;
    const auto sizes = ReadSegment(in, payload);
    return sizes && ReadImageAndTileSize(*sizes, image);
}

// Counts the components of every tile that OpenJPEG sets up at the main header, then reads that header and walks the
// tiles. The tally holds what was counted, also of a codestream that is refused.
std::optional<int> WalkTiles(cStreamReader& in, const sImage& image, sJpeg2000Budget budget, sTally& tally)
{
    // At most 65535 tiles of a few components each, so this can't wrap.
    const uint64_t tileComponents = image.TileCount() * image.components.size();
    if (tileComponents > budget.bytes / kBytesPerTileComponent)
        return std::nullopt;
    tally.cost.bytes = tileComponents * kBytesPerTileComponent;
    sCodings codings(image.components.size());
    if (ReadHeaderMarkers(in, &codings, codings.progressions) != kStartOfTilePart)
        return std::nullopt;
    return CountTiles(in, image, codings, budget, tally) ? std::optional(tally.fewestLevels) : std::nullopt;
}

} // namespace

sJpeg2000Budget Jpeg2000BudgetOf(uint64_t fileSize)
{
    return {std::min(kMostBookkeeping, std::max(kBookkeepingOfAnyFile, Product(kBookkeepingPerFileByte, fileSize))),
            std::min(kMostVisits, std::max(kVisitsOfAnyFile, Product(kVisitsPerFileByte, fileSize)))};
}

std::optional<int> FewestLevelsIfPlausible(cStreamReader& in, sJpeg2000Budget* shared)
{
    sImage image;
    if (!ReadImage(in, image))
        return std::nullopt;
    const sJpeg2000Budget own = Jpeg2000BudgetOf(in.Size());
    sTally tally;
    const std::optional<int> fewestLevels = WalkTiles(in, image, shared ? own.Within(*shared) : own, tally);
    // What was counted is spent, whether the codestream is taken or not: the walk went over it.
    if (shared)
        shared->Spend(tally.cost);
    return fewestLevels;
}
