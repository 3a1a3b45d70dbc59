/*
 * Measures, breaks and records the text of one word. The text is split into runs, each drawn by
 * one face, because the fixed-pitch face may lack characters that the interface face has. Measure,
 * BreakAt and Draw all get their widths from these same runs, so a piece that was found to fit is
 * also drawn at that width. Offsets are in bytes, but pieces and runs end only where CharacterEnd
 * allows, so a character stays together with its combining marks.
 */
#include "sidoc/boxes/text.h"

#include "fonts/font_object.h"
#include "fonts/glyph_provider.h"
#include "sidoc/boxes/drawing.h"
#include "sidoc/boxes/metrics.h"
#include "xwin/font_object.h"
#include "xwin/ui_fonts.h"

#include <algorithm>
#include <utility>

namespace {

sSize EmptyLine(cSiDocMetrics& metrics, cFontObject* font)
{
    return {0, metrics.LineHeight(metrics.MeasureSpace(font).height)};
}

bool IsContinuationByte(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The code point whose sequence starts at `at`. Bytes that form no sequence count as themselves.
char32_t CodePointAt(std::string_view text, size_t at)
{
    const auto byte = static_cast<unsigned char>(text[at]);
    // The first byte tells the length. A stray continuation byte counts as 1, and so does a
    // sequence that the end of the text cuts off, so nothing past the end is read.
    const int length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    if (length == 1 || at + length > text.size())
        return byte;
    // The mask keeps the first byte's payload, and each further byte adds six bits: E2 82 AC gives
    // 2, then 0x82, then 0x20AC.
    char32_t code = byte & (0x7F >> length);
    for (int next = 1; next < length; ++next)
        code = code << 6 | (static_cast<unsigned char>(text[at + next]) & 0x3F);
    return code;
}

// Marks that belong to the character before them.
bool IsCombiningMark(char32_t code)
{
    constexpr std::pair<char32_t, char32_t> kRanges[] = {
        {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x064B, 0x065F}, {0x1AB0, 0x1AFF},
        {0x1DC0, 0x1DFF}, {0x20D0, 0x20FF}, {0x3099, 0x309A}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F},
    };
    return std::ranges::any_of(kRanges,
                               [code](const auto& range) { return code >= range.first && code <= range.second; });
}

// Where the character that starts at `at` ends, with the marks that combine with it.
size_t CharacterEnd(std::string_view text, size_t at)
{
    // Moves on by at least one byte, so loops over characters come to an end. For "e" with U+0301
    // (65 CC 81) it goes from 1 to 2 on the mark's first byte and to 3 on its continuation byte.
    size_t end = at + 1;
    while (end < text.size()) {
        if (IsContinuationByte(text[end]))
            ++end;
        else if (IsCombiningMark(CodePointAt(text, end)))
            ++end;
        else
            break;
    }
    return end;
}

bool Lacks(const cFontObject* font, char32_t code)
{
    // The lookup takes 16 bits. A higher code would be cut to another character's, so it counts as
    // present and stays with the first face.
    constexpr char32_t kLastMappedCode = 0xFFFF;
    const cCnvFontObject* const engine = font->GetCnvFontObject();
    return engine && code <= kLastMappedCode && engine->GetProvider().MapCharToGlyph(static_cast<uint16_t>(code)) == 0;
}

// The fixed-pitch face has few scripts; what it lacks comes from the interface face, as in ordinary text.
cFontObject* FallbackFor(const cFontObject* font)
{
    const char* const fixed = GetUIMonoFaceName();
    const char* const text = GetUIFaceName();
    if (!font || !fixed || !text || font->key.face != fixed || font->key.face == text)
        return nullptr;
    const sFontKey& key = font->key;
    // Same size and style, so that only the face differs.
    return GetCanvasFont(key.charWidth, key.height, text, key.bold, key.underline, key.italic);
}

struct sRun {
    size_t start;
    size_t end;
    cFontObject* font;
};

// Stretches of the text that one face draws.
std::vector<sRun> RunsOf(std::string_view text, cFontObject* font)
{
    cFontObject* const fallback = FallbackFor(font);
    if (!fallback)
        return {{0, text.size(), font}};
    std::vector<sRun> runs;
    for (size_t start = 0; start < text.size();) {
        const size_t end = CharacterEnd(text, start);
        const char32_t code = CodePointAt(text, start);
        // The other face is taken only if it has the character; what both lack stays in the word's
        // own font. The first code point decides for the marks that follow it.
        cFontObject* const face = Lacks(font, code) && !Lacks(fallback, code) ? fallback : font;
        if (!runs.empty() && runs.back().font == face)
            runs.back().end = end;
        else
            runs.push_back({start, end, face});
        start = end;
    }
    return runs;
}

sSize MeasureRuns(cSiDocMetrics& metrics, cFontObject* font, std::string_view text)
{
    // Runs stand side by side: widths add up, and the highest run gives the height.
    sSize all;
    for (const sRun& run : RunsOf(text, font)) {
        const sSize size = metrics.MeasureText(run.font, text.substr(run.start, run.end - run.start));
        all = {all.width + size.width, std::max(all.height, size.height)};
    }
    return all;
}

// Each run after the one before, cut at the box.
void AddRuns(cSiDocMetrics& metrics, cSiDocDrawing& drawing, const sRect& box, std::string_view text,
             const sSiDocDrawContext& style, int textHeight)
{
    const std::vector<sRun> runs = RunsOf(text, style.font);
    if (runs.size() == 1) {
        // The length goes along because a piece of a broken word doesn't end at the terminator.
        drawing.Add(box, cSiDocDrawing::sText{text.data(), runs.front().font, style.textColour, style.background,
                                              textHeight, static_cast<int>(text.size())});
        return;
    }
    int x = box.x;
    for (const sRun& run : runs) {
        const std::string_view part = text.substr(run.start, run.end - run.start);
        const int width = metrics.MeasureText(run.font, part).width;
        // In a box 50 wide, runs of 30 and 40 show 30 and 20. A run after that gets a width of 0,
        // and Add drops it.
        const int shown = std::clamp(box.x + box.width - x, 0, width);
        drawing.Add({x, box.y, shown, box.height},
                    cSiDocDrawing::sText{part.data(), run.font, style.textColour, style.background, textHeight,
                                         static_cast<int>(part.size())});
        x += width;
    }
}

} // namespace

sSize cSiDocText::BoxAround(const cSiDocMetrics& metrics, sSize text) const
{
    return SizeOr({text.width, metrics.LineHeight(text.height)});
}

std::string_view cSiDocText::PieceOf(const sSiDocDrawContext& context) const
{
    const std::string_view text = m_text.View();
    const size_t start = std::min(context.piece.start, text.size());
    // An uncut piece ends at kToEnd, which is cut here to the text's end. Clamping `start` first
    // keeps the range valid.
    const size_t end = std::clamp(context.piece.end, start, text.size());
    return text.substr(start, end - start);
}

// A word that is too wide for a line of its own would lose its end; it goes on over further lines instead, in a block
// of a fixed height too, which then shows what fits of them.
size_t cSiDocText::BreakAt(cSiDocMetrics& metrics, const sSiDocDrawContext& lineStart, size_t from, int width,
                           bool startsLine) const
{
    const std::string_view text = m_text.View();
    const sSiDocDrawContext style = Styled(metrics, lineStart);
    const sRect room = style.Room();
    const bool limited = style.rightLimit != sSiDocDrawContext::kNoLimit;
    // Returning `from` tells the caller that there is no break here.
    if (!IsWord() || !HasNaturalWidth() || !limited || room.width <= 0 || from >= text.size())
        return from;
    // The rest is compared with a whole line, not with `width`, the room left on this one. With
    // lines of 100 and 30 left, a rest of 80 is not broken and can move down whole, while a rest
    // of 250 is broken within the 30.
    const sSize rest = MeasureRuns(metrics, style.font, text.substr(from));
    if (rest.width <= room.width)
        return from;
    return FittingEnd(metrics, style.font, text, from, width, startsLine);
}

// As many whole characters from `from` as fit, and at least one where that is asked.
size_t cSiDocText::FittingEnd(cSiDocMetrics& metrics, cFontObject* font, std::string_view text, size_t from, int room,
                              bool atLeastOne)
{
    size_t end = from;
    for (size_t longer; end < text.size(); end = longer) {
        longer = CharacterEnd(text, end);
        // At the start of a line one character is taken even if it is too wide. Otherwise BreakAt
        // would report no break, and the line would take the whole rest uncut.
        const bool first = end == from && atLeastOne;
        // Measures the whole piece anew for each added character instead of summing the widths of
        // single characters, as Draw will measure the piece whole too.
        if (!first && MeasureRuns(metrics, font, text.substr(from, longer - from)).width > room)
            break;
    }
    return end;
}

bool cSiDocText::Measure(cSiDocMetrics& metrics, const sSiDocDrawContext& context, sSize& size) const
{
    cFontObject* const font = Styled(metrics, context).font;
    if (!IsWord() && !HasFixedSize()) {
        size = EmptyLine(metrics, font);
        return true;
    }
    size = BoxAround(metrics, MeasureRuns(metrics, font, PieceOf(context)));
    return true;
}

bool cSiDocText::Draw(cSiDocMetrics& metrics, cSiDocDrawing& drawing, const sSiDocDrawContext& context,
                      sSize& size) const
{
    const sSiDocDrawContext style = Styled(metrics, context);
    if (!IsWord()) {
        size = EmptyLine(metrics, style.font);
        // Nothing is drawn, but the size still gives the line its height.
        return false;
    }
    const std::string_view piece = PieceOf(context);
    const sSize text = MeasureRuns(metrics, style.font, piece);
    const sRect box = context.Fit(BoxAround(metrics, text));
    size = {box.width, box.height};
    // The text's own height goes along uncut, as the box may be lower than the text.
    AddRuns(metrics, drawing, box, piece, style, text.height);
    return !box.IsEmpty();
}
