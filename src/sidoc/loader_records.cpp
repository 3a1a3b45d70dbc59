// From records to boxes.
#include "sidoc/loader.h"

#include "sidoc/boxes/image.h"
#include "sidoc/boxes/text.h"
#include "sidoc/format.h"

namespace {

int LengthOf(uint16_t stored)
{
    // Only the marker value is translated; a stored zero stays a length of zero.
    return stored == kSiDocNaturalLength ? cSiDocBox::kNatural : stored;
}

// Reads the head that all kinds share.
template <typename Box>
Box& AppendBox(cSiDocContainer& parent, cByteReader& in)
{
    const auto head = sSiDocRecordHead::Read(in);
    auto owned = std::make_unique<Box>();
    Box& box = *owned;
    box.SetBackgroundColour(head.background);
    box.SetNewLine(head.newLine);
    // The setter wants left, top, right, bottom, while the record stores left, right, top, bottom.
    box.SetMargins(head.leftMargin, head.topMargin, head.rightMargin, head.bottomMargin);
    box.SetWidth(LengthOf(head.width));
    box.SetHeight(LengthOf(head.height));
    // Ownership moves but the box stays where it is, so the caller can go on filling it through
    // the reference.
    parent.AddChild(std::move(owned));
    return box;
}

} // namespace

void cSiDocLoader::ReadTextStyle(cSiDocStyledBox& box, cByteReader& in) const
{
    box.SetTextColour(in.U32());
    // The box gets the loader and an index, not a font. The index isn't checked here: GetFont
    // returns null when it is out of range.
    if (const uint16_t font = in.U16(); font != kSiDocNoIndex)
        box.SetFont(this, font);
}

template <typename Box>
bool cSiDocLoader::AttachLink(Box& box, uint16_t index) const
{
    if (index >= m_links.size())
        return false;
    box.SetLink(m_links[index].text);
    return true;
}

template <typename Box>
bool cSiDocLoader::ReadRun(Box& box, cByteReader& in) const
{
    ReadTextStyle(box, in);
    const uint16_t length = in.U16();
    // A link's index lies between the length and the text, so it must be read before the text is
    // taken.
    if constexpr (std::same_as<Box, cSiDocLink>)
        if (const uint16_t link = in.U16(); link != kSiDocNoIndex && !AttachLink(box, link))
            return false;
    if (length > 0)
        box.SetText(_guardchar<char>(in.Text(length)));
    return true;
}

template <typename Box>
bool cSiDocLoader::ReadPicture(Box& box, cByteReader& in) const
{
    if (const uint16_t image = in.U16(); image != kSiDocNoIndex) {
        if (image >= m_images.size())
            return false;
        box.SetPicture(&m_images[image]);
    }
    // A picture link must name an entry of the link table, unlike a text link, which may carry
    // kSiDocNoIndex.
    if constexpr (std::same_as<Box, cSiDocImageLink>)
        return AttachLink(box, in.U16());
    return true;
}

bool cSiDocLoader::BuildBox(cSiDocContainer& parent, cByteReader& in, int depth) const
{
    // Any byte converts to the enumeration; an unknown kind matches no case and fails below.
    switch (eSiDocRecord{in.U8()}) {
    case eSiDocRecord::Text:
        return ReadRun(AppendBox<cSiDocText>(parent, in), in);
    case eSiDocRecord::Link:
        return ReadRun(AppendBox<cSiDocLink>(parent, in), in);
    case eSiDocRecord::Image:
        return ReadPicture(AppendBox<cSiDocImage>(parent, in), in);
    case eSiDocRecord::ImageLink:
        return ReadPicture(AppendBox<cSiDocImageLink>(parent, in), in);
    case eSiDocRecord::Container: {
        auto& block = AppendBox<cSiDocContainer>(parent, in);
        ReadTextStyle(block, in);
        block.SetAlignment(eSiDocAlign{in.U8()});
        // The root's children are at depth 0, so 256 containers can nest below the root and the
        // next one fails. The parser allows as many levels of elements.
        return depth < kSiDocMaxDepth && BuildBoxes(block, in, depth + 1);
    }
    }
    return false;
}

bool cSiDocLoader::BuildBoxes(cSiDocContainer& parent, cByteReader& in, int depth) const
{
    // A record that is cut short leaves the reader at its end, where there is no end mark.
    while (in.Peek() != kSiDocEndMark)
        if (in.AtEnd() || !BuildBox(parent, in, depth))
            return false;
    // Consuming the end mark lets the enclosing container go on with its next record.
    return in.Skip(sizeof kSiDocEndMark);
}
