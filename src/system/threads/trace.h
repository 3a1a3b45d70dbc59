#pragma once

#include "system/threads/critical_section.h"

#include <cstdint>

constexpr uint32_t kTraceCategorySystem = 3;
constexpr uint32_t kTraceKindError = 1;
constexpr uint32_t kTraceLevelFault = 3;
constexpr uint32_t kTraceLevelJobError = 4;

// Gives the report to the active sink, or drops it when there is none. Any thread may call it.
void TraceReport(uint32_t category, uint32_t kind, const void* source, uint32_t level, uint64_t value1,
                 uint64_t value2);

// Receives the diagnostic reports of all threads, one at a time.
class cTraceSink
{
public:
    virtual ~cTraceSink() = default;
    virtual void Report(uint32_t category, uint32_t kind, const void* source, uint32_t level, uint64_t value1,
                        uint64_t value2) = 0;

private:
    friend void TraceReport(uint32_t, uint32_t, const void*, uint32_t, uint64_t, uint64_t);
    cCriticalSection m_lock;
};

// Call only while no other thread can report. An owned sink is destroyed when it is replaced, or at exit.
void SetTraceSink(cTraceSink* sink, bool owned);
bool IsTraceSink(const cTraceSink* sink);
bool HasTraceSink();
