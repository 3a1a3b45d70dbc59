// Key agreement on Curve25519 (RFC 7748). No branch and no index depends on a secret.
#pragma once

#include <array>

using X25519Bytes = std::array<unsigned char, 32>;

void X25519ScalarMult(X25519Bytes& out, const X25519Bytes& scalar, const X25519Bytes& u);
// False when no random bytes can be had.
[[nodiscard]] bool X25519KeyPair(X25519Bytes& publicKey, X25519Bytes& privateKey);
// The result is all zeros for a peer key of low order; refusing that is the caller's task.
void X25519SharedSecret(X25519Bytes& out, const X25519Bytes& peerPublicKey, const X25519Bytes& ownPrivateKey);
