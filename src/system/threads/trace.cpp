#include "system/threads/trace.h"

namespace {

struct sActiveSink {
    cTraceSink* sink = nullptr;
    bool owned = false;

    ~sActiveSink() { SetTraceSink(nullptr, false); }
};

constinit sActiveSink gActive;

} // namespace

void TraceReport(uint32_t category, uint32_t kind, const void* source, uint32_t level, uint64_t value1, uint64_t value2)
{
    cTraceSink* const sink = gActive.sink;
    if (!sink)
        return;
    const cSafeCriticalSectionAccess access(&sink->m_lock);
    sink->Report(category, kind, source, level, value1, value2);
}

void SetTraceSink(cTraceSink* sink, bool owned)
{
    if (gActive.owned && gActive.sink != sink)
        delete gActive.sink;
    gActive.sink = sink;
    gActive.owned = owned;
}

bool IsTraceSink(const cTraceSink* sink)
{
    return sink == gActive.sink;
}

bool HasTraceSink()
{
    return gActive.sink != nullptr;
}
