#pragma once

#include "picture/picture_base.h"

#include <memory>

// Recognises a stream by its content alone; null when no format accepts it. With `info`, the first accepting decoder
// comes back before it has read anything. Without, the first that can also load the stream comes back loaded.
std::unique_ptr<cPictBase> CreatePictureDecoder(cFileIOTarget& stream, sPictInfo* info);
