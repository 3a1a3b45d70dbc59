#include "picture/formats/jpeg2000/jpeg2000_codec.h"

#include "picture/checked_allocation.h"
#include "picture/formats/jpeg2000/jpeg2000_structure.h"

namespace {

constexpr uint32_t kSignatureBoxLength = 12;
constexpr uint32_t kSignatureBox = 0x6A502020;  // "jP  "
constexpr uint32_t kCodestreamBox = 0x6A703263; // "jp2c"
constexpr uint32_t kExtendedLength = 1;
constexpr uint32_t kMostComponents = 4;
constexpr size_t kCodecBufferSize = 4096;
// OpenJPEG decodes the whole picture at once and takes about 8 bytes for each sample of each component. Any file may
// have 32 Mi samples, some 270 MB, and a larger one 32 for each byte of its own; a page's largest picture of 16.7
// million colour pixels thus needs a file of 1.6 MB.
constexpr uint64_t kSamplesOfAnyFile = 32 << 20;
constexpr uint64_t kSamplesPerFileByte = 32;

uint64_t SampleCount(const opj_image_t& image)
{
    uint64_t samples = 0;
    for (uint32_t i = 0; i < image.numcomps; ++i)
        samples += uint64_t(image.comps[i].w) * image.comps[i].h;
    return samples;
}

// Leaves the reader at the content of the codestream box.
bool FindCodestreamBox(cStreamReader& in)
{
    if (in.U32BE() != kSignatureBoxLength || in.U32BE() != kSignatureBox || !in.Seek(kSignatureBoxLength))
        return false;
    for (;;) {
        const uint64_t start = in.Position();
        uint64_t length = in.U32BE();
        const uint32_t type = in.U32BE();
        if (length == kExtendedLength) {
            if (in.U32BE() != 0)
                return false;
            length = in.U32BE();
        }
        if (type == kCodestreamBox)
            return !in.Failed();
        const uint64_t headerSize = in.Position() - start;
        if (length < headerSize || !in.Skip(length - headerSize))
            return false;
    }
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

bool cJpeg2000Codec::ReadHeader()
{
    const bool atCodestream = m_reader.Seek(0) && (m_form == eJpeg2000Form::Codestream || FindCodestreamBox(m_reader));
    if (!atCodestream || !HasPlausibleStructure(m_reader) || !CreateDecoder() || !CreateStream())
        return false;
    opj_image_t* image = nullptr;
    const bool read = opj_read_header(m_stream.get(), m_decoder.get(), &image);
    m_image.reset(image);
    return read && m_image;
}

bool cJpeg2000Codec::Decode()
{
    opj_image_t* const image = m_image.get();
    const sPictSize size = ImageSize(*image);
    if (CheckedPixelCount(size.width, size.height) == 0 || image->numcomps > kMostComponents)
        return false;
    if (SampleCount(*image) > std::max(kSamplesOfAnyFile, kSamplesPerFileByte * m_reader.Size()))
        return false;
    if (m_form == eJpeg2000Form::File &&
        !opj_set_decode_area(m_decoder.get(), image, image->x0, image->y0, image->x1, image->y1))
        return false;
    return opj_decode(m_decoder.get(), m_stream.get(), image);
}
