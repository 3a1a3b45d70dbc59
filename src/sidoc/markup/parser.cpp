/*
 * Compiles one language's markup into records by recursive descent. ParseSiDocLevel takes tokens
 * in turn: words become runs, and an opening tag goes through ParseOpeningTag, which for an
 * element with content comes back to ParseSiDocLevel by way of ParseContent. Records are written
 * as the text is read, so a block's head precedes its children and an end mark follows them.
 * Faults are reported to the reader, and false then travels up through the levels, leaving the
 * records incomplete.
 */
#include "sidoc/markup/parser.h"

#include "sidoc/markup/fonts.h"
#include "sidoc/markup/properties.h"
#include "sidoc/markup/tables.h"

namespace {

constexpr sColour kLinkColour = MakeColour(0, 0, 255);
constexpr size_t kLongestRun = UINT16_MAX;
// A UTF-8 character has at most four bytes, the first of which isn't a continuation byte.
constexpr size_t kMostContinuationBytes = 3;

// What is in force inside an element. Each level of the descent has its own copy.
struct sSiDocStyle {
    sSiDocFont font;
    sColour textColour = kBlack;
    uint16_t link = kSiDocNoIndex;
    int depth = 0;

    bool IsInLink() const { return link != kSiDocNoIndex; }
};

// The defaults describe a run with no colour, font or link of its own.
struct sRun {
    std::string_view text = {};
    bool newLine = false;
    sColour textColour = kSiDocNoColour;
    uint16_t font = kSiDocNoIndex;
    uint16_t link = kSiDocNoIndex;
};

// Reads up to the closing tag of `element`, or to the end of the text when there is none.
bool ParseSiDocLevel(const sSiDocStyle& style, sSiDocReader& reader, std::optional<eSiDocTag> element);

void WriteRun(cByteWriter& out, const sRun& run)
{
    const bool isLink = run.link != kSiDocNoIndex;
    sSiDocRecordHead{.newLine = run.newLine}.Write(out, isLink ? eSiDocRecord::Link : eSiDocRecord::Text);
    out.U32(run.textColour);
    out.U16(run.font);
    // The length has 16 bits, so longer text must be split beforehand, as ParseWord does.
    out.U16(static_cast<uint16_t>(run.text.size()));
    if (isLink)
        out.U16(run.link);
    out.Text(run.text);
}

// As much of the word as one run holds, in whole UTF-8 characters.
size_t FirstRunLength(std::string_view word)
{
    if (word.size() <= kLongestRun)
        return word.size();
    size_t length = kLongestRun;
    // `word[length]` is the first byte left out; if it continues a character, the cut moves back
    // to that character's start. 70000 ASCII bytes split into 65535 and 4465. The lower bound
    // keeps malformed text from shrinking the run below 65532 bytes, so the caller always
    // advances.
    while (length > kLongestRun - kMostContinuationBytes && (word[length] & 0xC0) == 0x80)
        --length;
    return length;
}

bool ParseWord(const sSiDocStyle& style, sSiDocReader& reader, std::string_view word)
{
    // Looked up once, so the pieces of a long word share one font index.
    const auto font = GetSiDocRunFont(reader, style.font);
    if (!font)
        return false;
    for (cTextScanner rest(word); !rest.AtEnd();) {
        const std::string_view text = rest.Take(FirstRunLength(rest.Rest()));
        WriteRun(reader.records, {.text = text, .textColour = style.textColour, .font = *font, .link = style.link});
    }
    return true;
}

bool ParseContent(sSiDocStyle style, sSiDocReader& reader, eSiDocTag element)
{
    // Raises this element's own copy. The 256th nested level passes and the 257th fails, which
    // bounds the recursion here and in the loader.
    if (++style.depth > kSiDocMaxDepth)
        return reader.Fail("tags are nested too deeply");
    return ParseSiDocLevel(style, reader, element);
}

bool ParseTextBlock(sSiDocStyle style, sSiDocReader& reader, const cSiDocProperties& properties)
{
    sSiDocRecordHead head;
    eSiDocAlign alignment = eSiDocAlign::Left;
    if (!properties.TakePlacement(head) || !properties.TakeTextColour(style.textColour) ||
        !properties.TakeBackground(head.background) || !properties.TakeAlignment(alignment))
        return false;
    const char* definition = properties.Find("f");
    // Changes the copied style, so words inside the block build on the new font. Without the
    // property the block stores kSiDocNoIndex, and the style keeps the enclosing font.
    const auto font = definition ? ParseSiDocFont(reader, definition, style.font) : kSiDocNoIndex;
    if (!font)
        return false;

    cByteWriter& out = reader.records;
    // Everything that can fail in the tag itself has been checked by now. The field order has to
    // match what the loader reads for a container.
    head.Write(out, eSiDocRecord::Container);
    out.U32(style.textColour);
    out.U16(*font);
    out.U8(static_cast<uint8_t>(alignment));
    if (!ParseContent(style, reader, eSiDocTag::Text))
        return false;
    out.U8(kSiDocEndMark);
    return true;
}

bool ParseLink(sSiDocStyle style, sSiDocReader& reader, const cSiDocProperties& properties)
{
    const char* target = properties.Find("ref");
    const auto link = RegisterSiDocLink(reader, target ? target : "");
    if (!link)
        return false;
    // A link writes no record of its own. The index in the style turns the words and pictures
    // inside into link records, and an inner link replaces the outer one for its own content.
    style.link = *link;
    style.textColour = kLinkColour;
    return ParseContent(style, reader, eSiDocTag::Link);
}

bool ParseImage(const sSiDocStyle& style, sSiDocReader& reader, const cSiDocProperties& properties)
{
    const char* path = properties.Find("src");
    if (!path)
        return reader.Fail("no src prop");
    const auto image = RegisterSiDocImage(reader, path);
    sSiDocRecordHead head;
    if (!image || !properties.TakePlacement(head) || !properties.TakeBackground(head.background))
        return false;

    // The kind and the trailing link index must go together: the loader reads that index for an
    // ImageLink only.
    head.Write(reader.records, style.IsInLink() ? eSiDocRecord::ImageLink : eSiDocRecord::Image);
    reader.records.U16(*image);
    if (style.IsInLink())
        reader.records.U16(style.link);
    return true;
}

bool ParseOpeningTag(sSiDocStyle style, sSiDocReader& reader, std::string_view text)
{
    const auto tag = ParseSiDocTagName(text);
    if (!tag)
        return reader.Fail("invalid tag opened");
    cSiDocProperties properties(reader);
    if (!properties.Parse(*tag))
        return false;

    // Images, line breaks and the less-than tag return without ParseContent, so they take no
    // closing tag. Bold and italic only alter the style for their content.
    switch (tag->kind) {
    case eSiDocTag::Text:
        return ParseTextBlock(style, reader, properties);
    case eSiDocTag::Link:
        return ParseLink(style, reader, properties);
    case eSiDocTag::Image:
        return ParseImage(style, reader, properties);
    case eSiDocTag::LineBreak:
        WriteRun(reader.records, {.newLine = true});
        return true;
    case eSiDocTag::LessThan:
        WriteRun(reader.records, {.text = "<"});
        return true;
    case eSiDocTag::Bold:
        style.font.bold = true;
        break;
    case eSiDocTag::Italic:
        style.font.italic = true;
        break;
    }
    return ParseContent(style, reader, tag->kind);
}

bool ParseClosingTag(sSiDocReader& reader, std::string_view text, std::optional<eSiDocTag> element)
{
    const auto tag = ParseSiDocTagName(text);
    if (!tag)
        return reader.Fail("invalid tag closed");
    if (tag->hasProperties)
        return reader.Fail("tag is not properly closed");
    // At the top level `element` is empty and equals no kind, so a closing tag there is a
    // mismatch.
    return tag->kind == element || reader.Fail("close tag mismatch");
}

bool ParseSiDocLevel(const sSiDocStyle& style, sSiDocReader& reader, std::optional<eSiDocTag> element)
{
    for (std::string_view token; ReadSiDocToken(reader, token);) {
        cTextScanner tag(token);
        // Has to be tried before "<", which would match closing tags as well. A closing tag ends
        // this level, and the enclosing one reads on after it.
        if (tag.Accept("</"))
            return ParseClosingTag(reader, tag.Rest(), element);
        if (!(tag.Accept("<") ? ParseOpeningTag(style, reader, tag.Rest()) : ParseWord(style, reader, token)))
            return false;
    }
    // ReadSiDocToken returns false both at the end and when it stops early; text left over tells
    // the two apart.
    if (!reader.text.AtEnd())
        return reader.Fail("unexpected termination");
    return !element || reader.Fail("termination on opened tag");
}

} // namespace

bool ParseSiDocSource(sSiDocCompileState& state, const char* text)
{
    // Starts the language with an empty stream. `state.language` must be set by now, as it picks
    // the stream that the reader writes to.
    cByteWriter& records = state.streams[state.language] = cByteWriter();
    sSiDocReader reader{cTextScanner(text), records, state};
    if (!ParseSiDocLevel({}, reader, std::nullopt))
        return false;
    // The root container has no record, just its children and this mark, which the loader needs to
    // finish the tree.
    records.U8(kSiDocEndMark);
    return true;
}
