// What the fuzz entries of the document loader and of the mark-up share.
#pragma once

#include "base/text/text_functions.h"
#include "sidoc/boxes/drawing.h"
#include "sidoc/boxes/metrics.h"
#include "sidoc/format.h"
#include "sidoc/loader.h"
#include "xwin/canvas.h"

#include <zlib.h>

// Measures, and paints nothing.
class cBlindCanvas : public cCanvas
{
public:
    int GetWidth() const override { return 200; }
    int GetHeight() const override { return 100; }
    bool SelectFont(cFontObject*) override { return true; }
    bool MeasureTextW(const unsigned short* text, int length, sSize& out) override
    {
        out = {5 * static_cast<int>(TextLength(text, length)), 13};
        return true;
    }
};

// Wraps the contents of a document as the compiler does, and loads, lays out and paints it. Gives the load's result.
inline bool ShowDocument(cByteReader::Span records, cByteReader::Span fonts, cByteReader::Span links,
                         cByteReader::Span images)
{
    cByteWriter file;
    const auto writePacked = [&](cByteReader::Span bytes) {
        uLongf size = compressBound(bytes.size());
        std::vector<unsigned char> packed(size);
        compress2(packed.data(), &size, bytes.data(), bytes.size(), Z_NO_COMPRESSION);
        file.U32(size);
        file.Bytes({packed.data(), size});
    };
    file.Text(kSiDocMagic);
    file.U8(0);
    writePacked(records);
    file.U8(kSiDocEndMark);
    writePacked(fonts);
    writePacked(links);
    file.U32(images.size());
    file.Bytes(images);

    cSiDocLoader loader;
    const bool loaded = loader.Load(file.Span().data(), file.Size());
    if (const cSiDocContainer* root = loader.GetDocument(0)) {
        cBlindCanvas canvas;
        cSiDocMetrics metrics(canvas);
        cSiDocDrawing drawing;
        sSize size;
        root->Draw(metrics, drawing, {.rightLimit = canvas.GetWidth()}, size);
        drawing.Paint(canvas, size.height / 2);
    }
    return loaded;
}
