// The file around the records, and its tables.
#include "sidoc/loader.h"

#include "picture/picture_factory.h"
#include "sidoc/format.h"
#include "sidoc/page_picture.h"
#include "system/compression/z_decompress.h"
#include "system/io/buf_wrapper_io.h"
#include "system/io/file_io.h"

namespace {

// More than the compiler can make of its largest sources.
constexpr int64_t kInflatedLimit = 96 << 20;

// The bytes after a 32-bit size.
cByteReader TakeBlock(cByteReader& in)
{
    const uint32_t size = in.U32();
    return in.Take(size);
}

// Damage in the stream is no failure by itself: `read` judges the bytes that came out before it.
template <typename Read>
bool ReadInflated(const cByteReader& packed, Read read)
{
    // An empty block skips the inflater and gives `read` an empty table. Output that reaches the
    // limit is refused, since it can't be told from output that was cut off there.
    _typebuf<unsigned char> bytes;
    if (!packed.AtEnd()) {
        cZDecompress inflater;
        inflater.SetOutputLimit(kInflatedLimit);
        inflater.DecompressToBuffer(packed.All().data(), static_cast<uint32_t>(packed.Size()), bytes);
    }
    return packed.Ok() && bytes.count < kInflatedLimit && read(cByteReader(bytes.Span()));
}

bool FindLanguageParts(cByteReader& in, _ordtree<int, cByteReader>& parts)
{
    // Only notes where each stream lies. Inflating waits, because the tables that the boxes point
    // into come later in the file. An empty part, a repeated language or a document without
    // languages is refused.
    for (int language = in.U8(); language != kSiDocEndMark; language = in.U8()) {
        const cByteReader part = TakeBlock(in);
        if (part.AtEnd() || parts.Contains(language))
            return false;
        parts[language] = part;
    }
    return !parts.IsEmpty();
}

bool DecodePicture(const cByteReader& file, cPicture& picture)
{
    cBufWrapperIO stream(file.All().data(), file.Size());
    sPictInfo info;
    const auto decoder = CreatePictureDecoder(stream, &info);
    // The header's size is checked before Load decodes the pixels. Creating the decoder has read
    // from the stream, hence the rewind.
    if (!decoder || !FitsOnAPage(info) || !stream.Seek(0) || !decoder->Load(&stream))
        return false;
    if (gPictureTopDown)
        decoder->FlipVertical();

    const int64_t width = decoder->Width();
    const int64_t height = decoder->Height();
    _typebuf<unsigned int> pixels;
    // Where the header did not tell the size.
    return FitsOnAPage(width, height) && decoder->TakeBitmap(pixels) &&
           picture.TakePixels(pixels, static_cast<int>(width), static_cast<int>(height));
}

} // namespace

bool cSiDocLoader::Load(const void* data, int64_t size)
{
    Clear();
    if (!data || size < 0)
        return false;
    cByteReader in(data, static_cast<size_t>(size));
    _ordtree<int, cByteReader> parts;
    if (in.Text(kSiDocMagic.size()) != kSiDocMagic || !FindLanguageParts(in, parts))
        return false;
    // The blocks have to be taken in file order: fonts, links, pictures. The picture table is the
    // one that isn't inflated as a whole.
    if (!ReadInflated(TakeBlock(in), [this](cByteReader table) { return ReadFonts(table); }) ||
        !ReadInflated(TakeBlock(in), [this](cByteReader table) { return ReadLinks(table); }) ||
        !ReadImages(TakeBlock(in)))
        return false;

    // The root is stored before its children are built, so a language that fails leaves a partial
    // tree behind. The first failure stops the rest.
    return std::ranges::all_of(parts, [this](const auto& part) {
        return ReadInflated(part.value, [&](cByteReader records) {
            return !records.AtEnd() &&
                   BuildBoxes(*(m_documents[part.key] = std::make_unique<cSiDocContainer>()), records, 0);
        });
    });
}

bool cSiDocLoader::LoadFile(const char* path)
{
    // Load clears too, but a file that can't be opened or has an unusable size returns before
    // reaching it.
    Clear();
    cFileIO file;
    const int64_t size = file.Open(path, kFileRead) ? file.GetSize() : 0;
    if (size <= 0 || size > INT32_MAX)
        return false;
    _typebuf<unsigned char> bytes(size);
    return file.ReadExact(bytes.data, static_cast<uint32_t>(size)) && Load(bytes.data, size);
}

void cSiDocLoader::Clear()
{
    // The trees go first, because their boxes point into the tables below.
    m_documents.Clear();
    m_fonts.clear();
    m_links.clear();
    m_images.clear();
}

cSiDocContainer* cSiDocLoader::GetDocument(int language) const
{
    const auto* document = m_documents.Find(language);
    return document ? document->get() : nullptr;
}

cFontObject* cSiDocLoader::GetFont(int index) const
{
    return index >= 0 && index < std::ssize(m_fonts) ? m_fonts[index].Resolve() : nullptr;
}

bool cSiDocLoader::ReadFonts(cByteReader table)
{
    // Twenty bytes give two entries and leave four over, which fails the table.
    while (table.Has(sizeof(uint64_t)))
        m_fonts.push_back(sSiDocFont::Read(table));
    return table.AtEnd();
}

bool cSiDocLoader::ReadLinks(cByteReader table)
{
    while (!table.AtEnd()) {
        const uint16_t length = table.U16();
        // A target of length zero still takes an index, so that later links keep theirs. An entry
        // cut short is added before the check below rejects the table.
        m_links.emplace_back(table.Text(length));
    }
    return table.Ok();
}

bool cSiDocLoader::ReadImages(cByteReader table)
{
    while (!table.AtEnd()) {
        // An empty entry takes no index.
        const cByteReader file = TakeBlock(table);
        // Growing the vector may move earlier pictures. That does no harm here, as no box points
        // at one until the tables are complete.
        if (!file.AtEnd() && !DecodePicture(file, m_images.emplace_back()))
            return false;
    }
    return table.Ok();
}
