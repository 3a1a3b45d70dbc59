/*
 * Reads and writes the head of a record; Write puts the kind before its 17 bytes, while Read
 * expects the kind to be consumed already.
 */
#include "sidoc/format.h"

sSiDocRecordHead sSiDocRecordHead::Read(cByteReader& in)
{
    // Braces evaluate in order, which keeps these reads in step with Write.
    return {.background = in.U32(),
            .newLine = in.U8() != 0,
            .leftMargin = in.U16(),
            .rightMargin = in.U16(),
            .topMargin = in.U16(),
            .bottomMargin = in.U16(),
            .width = in.U16(),
            .height = in.U16()};
}

void sSiDocRecordHead::Write(cByteWriter& out, eSiDocRecord kind) const
{
    out.U8(static_cast<uint8_t>(kind));
    out.U32(background);
    out.U8(newLine);
    for (const uint16_t length : {leftMargin, rightMargin, topMargin, bottomMargin, width, height})
        out.U16(length);
}
