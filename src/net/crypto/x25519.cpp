#include "net/crypto/x25519.h"

#include "net/crypto/random_pool.h"

#include <algorithm>
#include <cstdint>
#include <functional>

namespace {

constexpr int kLimbCount = 16;
constexpr int kLimbBits = 16;
constexpr int64_t kLimbMask = (1 << kLimbBits) - 1;
// 2^256 modulo the prime 2^255 - 19: what a carry out of the last limb is worth in the first.
constexpr int64_t kWrapFactor = 38;

// A number modulo the prime, least significant limb first. It is fully reduced only when it is packed.
struct sFieldElement {
    std::array<int64_t, kLimbCount> limbs{};
};

template <typename Operation>
sFieldElement LimbByLimb(const sFieldElement& a, const sFieldElement& b, Operation operation)
{
    sFieldElement result;
    std::ranges::transform(a.limbs, b.limbs, result.limbs.begin(), operation);
    return result;
}

sFieldElement operator+(const sFieldElement& a, const sFieldElement& b)
{
    return LimbByLimb(a, b, std::plus());
}

sFieldElement operator-(const sFieldElement& a, const sFieldElement& b)
{
    return LimbByLimb(a, b, std::minus());
}

// Brings every limb into its range, and gives what is carried out of the last.
int64_t PropagateCarries(sFieldElement& value)
{
    int64_t carry = 0;
    for (int64_t& limb : value.limbs) {
        limb += carry;
        carry = limb >> kLimbBits;
        limb &= kLimbMask;
    }
    return carry;
}

void Fe25519Carry(sFieldElement& value)
{
    const int64_t carry = PropagateCarries(value);
    value.limbs[0] += kWrapFactor * carry;
}

sFieldElement Fe25519Mul(const sFieldElement& a, const sFieldElement& b)
{
    sFieldElement product;
    for (int i = 0; i < kLimbCount; ++i)
        for (int j = 0; j < kLimbCount; ++j)
            product.limbs[(i + j) % kLimbCount] += a.limbs[i] * b.limbs[j] * (i + j < kLimbCount ? 1 : kWrapFactor);
    Fe25519Carry(product);
    Fe25519Carry(product);
    return product;
}

sFieldElement Square(const sFieldElement& value)
{
    return Fe25519Mul(value, value);
}

// Raises to the power p - 2 = 2^255 - 21, all of whose bits are set but 2 and 4.
sFieldElement Invert(const sFieldElement& value)
{
    sFieldElement power = value;
    for (int bit = 253; bit >= 0; --bit)
        power = bit == 2 || bit == 4 ? Square(power) : Fe25519Mul(Square(power), value);
    return power;
}

// `condition` is 0 or 1.
void SwapIf(int64_t condition, sFieldElement& a, sFieldElement& b)
{
    for (int i = 0; i < kLimbCount; ++i) {
        const int64_t difference = (a.limbs[i] ^ b.limbs[i]) & -condition;
        a.limbs[i] ^= difference;
        b.limbs[i] ^= difference;
    }
}

sFieldElement Unpack(const X25519Bytes& bytes)
{
    sFieldElement value;
    for (int i = 0; i < kLimbCount; ++i)
        value.limbs[i] = bytes[2 * i] | bytes[2 * i + 1] << 8;
    value.limbs.back() &= kLimbMask >> 1;
    return value;
}

void Pack(X25519Bytes& bytes, sFieldElement value)
{
    sFieldElement prime{{-19}};
    prime.limbs.back() = 1 << (kLimbBits - 1);
    for (int pass = 0; pass < 3; ++pass)
        Fe25519Carry(value);
    // A value below 2^256 holds the prime at most twice.
    for (int pass = 0; pass < 2; ++pass) {
        sFieldElement reduced = value - prime;
        const int64_t borrow = -PropagateCarries(reduced);
        SwapIf(1 - borrow, value, reduced);
    }
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = value.limbs[i / 2] >> 8 * (i % 2);
}

struct sProjectivePoint {
    sFieldElement x, z;
};

// One step of the Montgomery ladder: `low` is doubled, and `high`, which is `low` plus the base point, becomes the sum.
void DoubleAndAdd(sProjectivePoint& low, sProjectivePoint& high, const sFieldElement& base)
{
    constexpr sFieldElement kA24{{121665 & kLimbMask, 121665 >> kLimbBits}};
    const sFieldElement sum = low.x + low.z, difference = low.x - low.z;
    const sFieldElement crossA = Fe25519Mul(high.x - high.z, sum), crossB = Fe25519Mul(high.x + high.z, difference);
    high = {Square(crossA + crossB), Fe25519Mul(base, Square(crossA - crossB))};

    const sFieldElement sumSquared = Square(sum), differenceSquared = Square(difference);
    const sFieldElement gap = sumSquared - differenceSquared;
    low = {Fe25519Mul(sumSquared, differenceSquared), Fe25519Mul(gap, sumSquared + Fe25519Mul(kA24, gap))};
}

} // namespace

void X25519ScalarMult(X25519Bytes& out, const X25519Bytes& scalar, const X25519Bytes& u)
{
    _wiped<X25519Bytes> clamped;
    std::ranges::copy(scalar, clamped.begin());
    clamped.front() &= 0xF8;
    clamped.back() = (clamped.back() & 0x7F) | 0x40;

    constexpr sFieldElement kOne{{1}};
    const sFieldElement base = Unpack(u);
    sProjectivePoint low{kOne, {}}, high{base, kOne};
    for (int bit = 254; bit >= 0; --bit) {
        const int64_t isSet = clamped[bit / 8] >> bit % 8 & 1;
        const auto swapPoints = [&] {
            SwapIf(isSet, low.x, high.x);
            SwapIf(isSet, low.z, high.z);
        };
        swapPoints();
        DoubleAndAdd(low, high, base);
        swapPoints();
    }
    Pack(out, Fe25519Mul(low.x, Invert(low.z)));
}

bool X25519KeyPair(X25519Bytes& publicKey, X25519Bytes& privateKey)
{
    constexpr X25519Bytes kBasePoint{9};
    if (!GetRandomBytes(privateKey))
        return false;
    X25519ScalarMult(publicKey, privateKey, kBasePoint);
    return true;
}

void X25519SharedSecret(X25519Bytes& out, const X25519Bytes& peerPublicKey, const X25519Bytes& ownPrivateKey)
{
    X25519ScalarMult(out, ownPrivateKey, peerPublicKey);
}
