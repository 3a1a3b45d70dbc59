// The process's source of secret random bytes; any thread may use it. Every stir covers the whole pool with fresh
// bytes from the kernel. Where those can't be had, the operations fail rather than go on with the clock alone.
#pragma once

#include "base/buffers.h"
#include "net/crypto/secrets.h"

#include <optional>

std::optional<uint8_t> GetRandomByte();
[[nodiscard]] bool GetRandomBytes(WritableBytes out);
// Replaces the buffer by 600 random bytes.
[[nodiscard]] bool FillRandomBuffer(_typebuf<unsigned char>& buffer);

bool StirRandomPool();
// Gathers bytes, which reach the pool hashed.
void AddRandomEntropy(const void* data, int32_t length);
// XORs bytes straight into the pool, and stirs.
bool MixIntoRandomPool(const void* data, int32_t length);

using EntropyConsumer = void (*)(const void* data, int32_t length);
// Four clock readings with irregular sleeps between them.
void SampleClockJitter(EntropyConsumer consumer);
void SampleClock(EntropyConsumer consumer);
