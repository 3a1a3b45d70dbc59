/*
 * Converts one font table entry between its eight stored bytes, a 64-bit number and a shared
 * canvas font. The entry is four 16-bit fields: face, width, height and style bits. Read and
 * Packed must agree on that layout.
 */
#include "sidoc/font_entry.h"

#include "xwin/ui_fonts.h"

namespace {

constexpr uint16_t kBoldBit = 1;
constexpr uint16_t kItalicBit = 2;
constexpr uint16_t kUnderlineBit = 4;

const char* NameOf(eSiDocFace face)
{
    switch (face) {
    case eSiDocFace::Text:
        return GetUIFaceName();
    case eSiDocFace::FixedPitch:
        return GetUIMonoFaceName();
    case eSiDocFace::MalgunGothic:
        return "Malgun Gothic";
    case eSiDocFace::Verdana:
        return "Verdana";
    case eSiDocFace::LucidaSans:
        return "Lucida Sans";
    case eSiDocFace::MicrosoftYaHei:
        return "Microsoft YaHei";
    case eSiDocFace::PMingLiU:
        return "PMingLiU";
    }
    // A file may hold a face number outside the list; Read lets it through, and it ends here.
    return nullptr;
}

} // namespace

sSiDocFont sSiDocFont::Read(cByteReader& in)
{
    // Braced initialisers run left to right, so the reads follow the stored order.
    sSiDocFont font{.face = eSiDocFace{in.U16()}, .width = in.U16(), .height = in.U16()};
    const uint16_t styles = in.U16();
    font.bold = styles & kBoldBit;
    font.underline = styles & kUnderlineBit;
    font.italic = styles & kItalicBit;
    return font;
}

uint64_t sSiDocFont::Packed() const
{
    // Must be 64 bits wide for the shift by 48. Verdana, 6 wide, 16 high, bold and underlined
    // gives 0x0005'0010'0006'0003.
    const uint64_t styles = (bold ? kBoldBit : 0) | (italic ? kItalicBit : 0) | (underline ? kUnderlineBit : 0);
    return static_cast<uint64_t>(face) | uint64_t{width} << 16 | uint64_t{height} << 32 | styles << 48;
}

cFontObject* sSiDocFont::Resolve() const
{
    // While a package is made, nothing else has registered the installed fonts.
    ChooseUIFaces();
    return GetCanvasFont(width, height, NameOf(face), bold, underline, italic);
}
