#pragma once

// SHA-512, and SHA-384, which is its shortened form with other starting values.

#include "net/crypto/sha_context.h"

using sSha384Ctx = sShaContext<uint64_t, 8, 48>;
using sSha512Ctx = sShaContext<uint64_t, 8, 64>;
inline constexpr size_t kSha384Size = sSha384Ctx::kDigestSize;
inline constexpr size_t kSha512Size = sSha512Ctx::kDigestSize;

// These give 0, or 1 without doing anything when a pointer is null: even an empty message needs an address.
int Sha384Init(sSha384Ctx& context);
int Sha384Update(sSha384Ctx& context, const void* data, uint32_t length);
int Sha384Final(sSha384Ctx& context, void* out);
int Sha384Compute(const void* data, uint32_t length, void* out);
int Sha384(const void* data, void* out, uint32_t length);
inline constexpr auto& Sha384Digest = Sha384;

void Sha512Init(sSha512Ctx& context);
void Sha512Update(sSha512Ctx& context, const void* data, uint64_t length);
void Sha512Final(sSha512Ctx& context, void* out);
void Sha512Compute(const void* data, uint64_t length, void* out);
void Sha512Digest(const void* data, void* out, uint64_t length);
inline constexpr auto& Sha512 = Sha512Digest;

// One context for either hash; its start and its finish decide which.
using sSha512WideCtx = sSha512Ctx;
inline constexpr auto& Sha512WideInit = Sha512Init;
inline constexpr auto& Sha512WideUpdate = Sha512Update;
inline constexpr auto& Sha512WideFinal = Sha512Final;
void Sha384WideInit(sSha512WideCtx& context);
inline constexpr auto& Sha384WideUpdate = Sha512Update;
void Sha384WideFinal(sSha512WideCtx& context, void* out);
