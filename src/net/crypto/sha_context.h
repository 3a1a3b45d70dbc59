#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

// A digest in progress, with the buffering and padding that all hashes of FIPS 180-4 share. It is a plain record:
// a copy goes on from the same prefix. One thread at a time may use it.
template <typename Word, size_t kWords, size_t kDigestBytes>
struct sShaContext {
    static constexpr size_t kBlockSize = 16 * sizeof(Word);
    static constexpr size_t kDigestSize = kDigestBytes;

    using Chain = std::array<Word, kWords>;
    using Compress = void (*)(Chain& chain, const unsigned char* blocks, size_t blockCount);

    Chain chain;
    uint64_t byteCount;
    std::array<unsigned char, kBlockSize> buffer;

    void Absorb(const void* data, size_t length, Compress compress)
    {
        auto* bytes = static_cast<const unsigned char*>(data);
        const size_t buffered = byteCount % kBlockSize;
        byteCount += length;

        if (buffered != 0) {
            const size_t taken = std::min(length, kBlockSize - buffered);
            std::copy_n(bytes, taken, buffer.data() + buffered);
            if (buffered + taken < kBlockSize)
                return;
            compress(chain, buffer.data(), 1);
            bytes += taken;
            length -= taken;
        }
        const size_t rest = length % kBlockSize;
        compress(chain, bytes, length / kBlockSize);
        std::copy_n(bytes + (length - rest), rest, buffer.data());
    }

    // Absorbs the padding and the message's length, after which the chain is the digest.
    void Pad(Compress compress)
    {
        constexpr size_t kLengthFieldSize = 2 * sizeof(Word);
        const size_t used = byteCount % kBlockSize + 1 + kLengthFieldSize;
        const size_t length = (used <= kBlockSize ? 1 : 2) * kBlockSize - byteCount % kBlockSize;

        std::array<unsigned char, 2 * kBlockSize> padding{0x80};
        for (size_t i = 0; i < sizeof byteCount; ++i)
            padding[length - 1 - i] = static_cast<unsigned char>(byteCount * 8 >> 8 * i);
        Absorb(padding.data(), length, compress);
    }

    void WriteDigest(void* out, size_t size = kDigestSize) const
    {
        for (size_t i = 0; i < size; ++i) {
            const size_t shift = 8 * (sizeof(Word) - 1 - i % sizeof(Word));
            static_cast<unsigned char*>(out)[i] = static_cast<unsigned char>(chain[i / sizeof(Word)] >> shift);
        }
    }
};

// As the length given to Sha1 or Sha256: the data is a zero-terminated text.
inline constexpr uint32_t kHashWholeText = 0xFFFFFFFF;
