#pragma once

#include "net/crypto/sha_context.h"

using sSha1Ctx = sShaContext<uint32_t, 5, 20>;
inline constexpr size_t kSha1Size = sSha1Ctx::kDigestSize;

void Sha1Init(sSha1Ctx& context);
void Sha1Update(sSha1Ctx& context, const void* data, uint32_t length);
void Sha1Final(sSha1Ctx& context);
// After Sha1Final. Does nothing when `out` is null.
void Sha1GetDigest(const sSha1Ctx& context, void* out);
void Sha1Copy(sSha1Ctx& to, const sSha1Ctx& from);

// The same hash, with a finish that also writes the digest.
using sSha1CompactCtx = sSha1Ctx;
inline constexpr auto& Sha1CompactInit = Sha1Init;
inline constexpr auto& Sha1CompactUpdate = Sha1Update;
void Sha1CompactFinal(sSha1CompactCtx& context, void* out);

// Sha1 takes kHashWholeText as a length; Sha1Digest always counts bytes.
void Sha1(const void* data, void* out, uint32_t length);
void Sha1Digest(const void* data, void* out, uint32_t length);
