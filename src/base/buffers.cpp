#include "base/buffers.h"

#include "base/exception.h"

namespace {

// Error reports tell the two kinds apart by these fixed positions.
constexpr char kSource[] = "base/buffers";
constexpr uint32_t kTypebufLine = 27;
constexpr uint32_t kClassbufLine = 164;

} // namespace

void ThrowOutOfBounds(eBufferKind kind)
{
    if (kind == eBufferKind::Values)
        throw cException(kSource, kTypebufLine, 0, "_typebuf::Out of bounds");
    throw cException(kSource, kClassbufLine, 0, "_classbuf::Out of bounds");
}
