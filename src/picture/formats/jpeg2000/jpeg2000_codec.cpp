#include "picture/formats/jpeg2000/jpeg2000_codec.h"

#include "picture/checked_allocation.h"
#include "picture/formats/jpeg2000/jpeg2000_boxes.h"
#include "picture/formats/jpeg2000/jpeg2000_count.h"
#include "picture/formats/jpeg2000/jpeg2000_structure.h"

namespace {

constexpr size_t kCodecBufferSize = 4096;
// OpenJPEG decodes the whole picture at once and takes about 8 bytes for each sample of each component. Any file may
// have 32 Mi samples, some 270 MB, and a larger one 32 for each byte of its own; a page's largest picture of 16.7
// million colour pixels thus needs a file of 1.6 MB.
constexpr uint64_t kSamplesOfAnyFile = 32 << 20;
constexpr uint64_t kSamplesPerFileByte = 32;

// Beyond what a file's size allows: some 670 MB, which a colour photo of 6000 x 4000 decoded whole stays within.
constexpr uint64_t kMostSamples = 80 << 20;

uint64_t Reduced(uint64_t length, int reduction)
{
    return (length + (uint64_t(1) << reduction) - 1) >> reduction;
}

// Those of the codestream's components, and of as many more as the largest of them as a palette has columns.
uint64_t SampleCount(const opj_image_t& image, int reduction, uint32_t paletteColumns)
{
    uint64_t samples = 0, largest = 0;
    for (uint32_t i = 0; i < image.numcomps; ++i) {
        const uint64_t component = Product(Reduced(image.comps[i].w, reduction), Reduced(image.comps[i].h, reduction));
        samples = Sum(samples, component);
        largest = std::max(largest, component);
    }
    return Sum(samples, Product(paletteColumns, largest));
}

// A pixel is made for each point of the image's grid, from however few samples its components have: a grid of
// billions takes a minute to reduce to an icon though its components are small. It counts as a component of its size.
uint64_t GridCount(const opj_image_t& image, int reduction)
{
    const sPictSize size = ImageSize(image);
    return Product(Reduced(size.width, reduction), Reduced(size.height, reduction));
}

OPJ_SIZE_T ReadForCodec(void* buffer, OPJ_SIZE_T count, void* reader)
{
    constexpr auto kEndOfStream = static_cast<OPJ_SIZE_T>(-1);
    const size_t done = static_cast<cStreamReader*>(reader)->ReadSome({static_cast<unsigned char*>(buffer), count});
    return done > 0 ? done : kEndOfStream;
}

OPJ_OFF_T SkipForCodec(OPJ_OFF_T count, void* reader)
{
    auto& in = *static_cast<cStreamReader*>(reader);
    return in.Seek(in.Position() + count) ? count : -1;
}

OPJ_BOOL SeekForCodec(OPJ_OFF_T position, void* reader)
{
    return static_cast<cStreamReader*>(reader)->Seek(position);
}

} // namespace

bool cJpeg2000Codec::CreateDecoder()
{
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    m_decoder.reset(opj_create_decompress(m_form == eJpeg2000Form::File ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K));
    return m_decoder && opj_setup_decoder(m_decoder.get(), &parameters);
}

bool cJpeg2000Codec::CreateStream()
{
    m_stream.reset(opj_stream_create(kCodecBufferSize, OPJ_STREAM_READ));
    if (!m_stream)
        return false;
    opj_stream_set_read_function(m_stream.get(), ReadForCodec);
    opj_stream_set_skip_function(m_stream.get(), SkipForCodec);
    opj_stream_set_seek_function(m_stream.get(), SeekForCodec);
    opj_stream_set_user_data(m_stream.get(), &m_reader, nullptr);
    opj_stream_set_user_data_length(m_stream.get(), m_reader.Size());
    return m_reader.Seek(0);
}

// A palette with more columns than a picture may have components is refused, as a codestream with them would be.
bool cJpeg2000Codec::ReadBoxes()
{
    if (m_form == eJpeg2000Form::Codestream)
        return true;
    const std::optional<sJp2ColourBoxes> boxes = ReadBoxesUpToCodestream(m_reader);
    if (!boxes || boxes->paletteColumns > kJpeg2000MostComponents)
        return false;
    m_paletteColumns = boxes->paletteColumns;
    return true;
}

bool cJpeg2000Codec::ReadHeader()
{
    const bool atCodestream = m_reader.Seek(0) && ReadBoxes();
    const std::optional<int> fewestLevels =
        atCodestream ? FewestLevelsIfPlausible(m_reader, m_sharedBudget) : std::nullopt;
    if (!fewestLevels || !CreateDecoder() || !CreateStream())
        return false;
    m_fewestLevels = *fewestLevels;
    opj_image_t* image = nullptr;
    const bool read = opj_read_header(m_stream.get(), m_decoder.get(), &image);
    m_image.reset(image);
    return read && m_image;
}

int cJpeg2000Codec::ReductionFor(sPictSize wanted) const
{
    const sPictSize size = ImageSize(*m_image);
    int reduction = 0;
    while (reduction < m_fewestLevels && int64_t(Reduced(size.width, reduction + 1)) >= wanted.width &&
           int64_t(Reduced(size.height, reduction + 1)) >= wanted.height)
        ++reduction;
    return reduction;
}

bool cJpeg2000Codec::FitsTheSampleBound(int reduction) const
{
    const uint64_t allowed = std::min(std::max(kSamplesOfAnyFile, kSamplesPerFileByte * m_reader.Size()), kMostSamples);
    const bool samplesFit = SampleCount(*m_image, reduction, m_paletteColumns) <= allowed;
    const bool gridFits = GridCount(*m_image, reduction) <= allowed;
    return samplesFit && gridFits;
}

bool cJpeg2000Codec::Decode(int reduction)
{
    opj_image_t* const image = m_image.get();
    const sPictSize size = ImageSize(*image);
    if (CheckedPixelCount(size.width, size.height) == 0 || image->numcomps > kJpeg2000MostComponents)
        return false;
    if (reduction < 0 || reduction > m_fewestLevels || !FitsTheSampleBound(reduction))
        return false;
    m_reduction = reduction;
    if (reduction > 0 && !opj_set_decoded_resolution_factor(m_decoder.get(), static_cast<OPJ_UINT32>(reduction)))
        return false;
    if (m_form == eJpeg2000Form::File &&
        !opj_set_decode_area(m_decoder.get(), image, image->x0, image->y0, image->x1, image->y1))
        return false;
    return opj_decode(m_decoder.get(), m_stream.get(), image);
}

sPictSize cJpeg2000Codec::DecodedSize() const
{
    const sPictSize size = ImageSize(*m_image);
    return {int64_t(Reduced(size.width, m_reduction)), int64_t(Reduced(size.height, m_reduction))};
}
