#pragma once

#include "net/crypto/sha_context.h"

using sSha256Ctx = sShaContext<uint32_t, 8, 32>;
inline constexpr size_t kSha256Size = sSha256Ctx::kDigestSize;

void Sha256Init(sSha256Ctx& context);
void Sha256Update(sSha256Ctx& context, const void* data, uint32_t length);
void Sha256Final(sSha256Ctx& context, void* out);

// Sha256 takes kHashWholeText as a length; Sha256Digest always counts bytes.
void Sha256(const void* data, void* out, uint32_t length);
void Sha256Digest(const void* data, void* out, uint32_t length);

// The compression function: with the processor's SHA instructions where it has them, and without.
void Sha256Compress(sSha256Ctx::Chain& chain, const unsigned char* blocks, size_t blockCount);
void Sha256CompressPortable(sSha256Ctx::Chain& chain, const unsigned char* blocks, size_t blockCount);
