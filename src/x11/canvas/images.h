// Pixels of 0xAARRGGBB, top row first, on their way to and from the server.
#pragma once

#include "x11/display.h"

#include <memory>

class cPicture;

struct sDestroyImage {
    void operator()(XImage* image) const { XDestroyImage(image); }
};
using cXImage = std::unique_ptr<XImage, sDestroyImage>;

// Null for a depth other than 8, 15, 16, 24 and 32.
cXImage PictureToXImage(const unsigned int* pixels, int width, int height, int depth, Display* display, Visual* visual);

// Copies a part of the pixels, whose rows have the given width, to a drawable of the default screen.
bool PutPixels(Display* display, Drawable drawable, GC gc, const unsigned int* pixels, int width, const sRect& part,
               sPoint to);
// Copies a part of a drawable of the default screen into the picture, which has room for it at `to`.
bool GetPixels(Display* display, Drawable drawable, const sRect& part, cPicture& picture, sPoint to);

// Pixels less than half opaque are masked out. Failure gives no pixmaps.
sWindowIcon MakeIconPixmaps(Display* display, const unsigned int* pixels, int width, int height);
