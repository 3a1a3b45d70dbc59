#include "system/compression/arch_decompress.h"

void cBaseArchDecompress::Close()
{
    StopProducer();
    cDecompressIOTarget::Close();
}

bool cBaseArchDecompress::Rewind(uint64_t)
{
    StopProducer();
    return true;
}

uint32_t cBaseArchDecompress::ReadAt(uint64_t offset, std::span<unsigned char> destination)
{
    const std::lock_guard fill(m_fillLock);
    if (destination.empty() || !(CanServe(offset) || RestartProducer(offset)))
        return 0;

    std::unique_lock lock(m_lock);
    m_requestOffset = offset;
    size_t delivered = 0;
    while (delivered < destination.size()) {
        if (m_requestOffset >= Produced()) {
            m_changed.notify_all();
            m_changed.wait(lock, [this] { return m_requestOffset < Produced() || m_runEnded; });
            if (m_requestOffset >= Produced())
                break;
        }
        const auto ready = std::span(m_stretch).subspan(static_cast<size_t>(m_requestOffset - m_stretchOffset));
        const size_t piece = std::min(ready.size(), destination.size() - delivered);
        std::copy_n(ready.data(), piece, destination.data() + delivered);
        delivered += piece;
        m_requestOffset += piece;
    }
    return static_cast<uint32_t>(delivered);
}

void cBaseArchDecompress::StopProducer()
{
    StopAndJoin();
    const std::lock_guard lock(m_lock);
    m_stretch.clear();
    m_stretchOffset = 0;
    m_runEnded = true;
}

bool cBaseArchDecompress::HandOver(uint64_t offset, std::span<const unsigned char> bytes)
{
    std::unique_lock lock(m_lock);
    m_changed.wait(lock, [this] { return m_requestOffset >= Produced() || IsStopRequested(); });
    if (IsStopRequested() || offset > m_requestOffset)
        return false;

    if (offset + bytes.size() <= m_requestOffset) {
        m_stretch.clear();
        m_stretchOffset = offset + bytes.size();
    } else {
        m_stretch.assign(bytes.begin(), bytes.end());
        m_stretchOffset = offset;
        m_changed.notify_all();
    }
    return true;
}

void cBaseArchDecompress::EndRun()
{
    const std::lock_guard lock(m_lock);
    m_runEnded = true;
    m_changed.notify_all();
}

void cBaseArchDecompress::OnStopRequest()
{
    const std::lock_guard lock(m_lock);
    m_changed.notify_all();
}

bool cBaseArchDecompress::CanServe(uint64_t offset)
{
    const std::lock_guard lock(m_lock);
    if (offset < m_stretchOffset || (m_runEnded && offset >= Produced()))
        return false;
    // Published in the same step, so that the producer does not replace the stretch that holds it.
    m_requestOffset = offset;
    return true;
}

bool cBaseArchDecompress::RestartProducer(uint64_t offset)
{
    StopProducer();
    if (!IsSourceOpen())
        return false;
    // No other thread exists until Start.
    m_requestOffset = offset;
    m_runEnded = false;
    if (Start())
        return true;
    m_runEnded = true;
    return false;
}

int cCBBasedArchStream::RunProducer()
{
    RunDecoder(nullptr);
    return 0;
}

bool cCBBasedArchStream::ReadSource(uint64_t offset, void* destination, uint32_t count, cCBBasedArchStream& stream)
{
    return stream.ReadSourceAt(offset, destination, count) == count;
}

bool cCBBasedArchStream::DeliverOutput(uint64_t offset, const unsigned char* bytes, uint32_t count,
                                       cCBBasedArchStream& stream)
{
    return bytes && count != 0 && stream.HandOver(offset, {bytes, count});
}

int cCBBasedArchStream::Run()
{
    // A waiting reader must also wake when the run ends by an exception or is cancelled.
    const struct sRunEnd {
        cCBBasedArchStream& stream;
        ~sRunEnd() { stream.EndRun(); }
    } runEnd{*this};
    return RunProducer();
}
