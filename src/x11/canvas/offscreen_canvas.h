#pragma once

#include "x11/canvas/context.h"
#include "x11/canvas/x_canvas.h"

#include <optional>

// A canvas on a pixmap of its own, whose pixels start undefined. Sizes are device pixels.
class cXOffscreenCanvas final : public cXCanvas
{
public:
    ~cXOffscreenCanvas() override;

    // Called once. The pixmap is for the screen of `parent`.
    bool Init(Drawable parent, int width, int height);
    bool InitOnRoot(int width, int height) { return Init(GetRootWindow(), width, height); }

private:
    Pixmap m_pixmap = kXNone;
    std::optional<cXContext> m_context;
};
