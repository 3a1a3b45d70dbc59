/*
 * Applies a block cipher to longer data in ECB, CBC or XTS mode. Each mode gives ForEachBlock a
 * lambda that changes one block in m_work, while ForEachBlock checks the arguments, pads, writes
 * out and wipes. What links the blocks, the CBC chains and the XTS tweaks, is kept per direction
 * in the object and moves on with each block. Nothing runs until a cipher is attached, as that
 * sizes m_work.
 */
#include "net/crypto/block_modes.h"

#include <algorithm>
#include <utility>

bool cBlockCihperChaining::AttachCipherOwned(std::unique_ptr<cBlockCipher> cipher)
{
    // Stored first, so that AttachCipher recognises the pointer as the owned one and does not free
    // it.
    m_ownedCipher = std::move(cipher);
    return AttachCipher(m_ownedCipher.get());
}

bool cBlockCihperChaining::AttachCipher(cBlockCipher* cipher)
{
    // Another cipher, or null, frees the owned one. A cipher attached this way is only borrowed
    // and must outlive its use here.
    if (cipher != m_ownedCipher.get())
        m_ownedCipher.reset();
    m_cipher = cipher;
    if (!cipher)
        return false;
    // Must come before OnCipherAttached, where CBC sizes its chains by m_work.
    m_work.Reset(cipher->GetBlockSize());
    OnCipherAttached();
    return true;
}

void cBlockCihperChaining::SetIV(const unsigned char* iv, size_t length)
{
    m_iv.Reset(iv ? length : 0);
    std::copy_n(iv, m_iv.size(), m_iv.begin());
}

template <typename Transform>
bool cBlockCihperChaining::ForEachBlock(const unsigned char* in, unsigned char* out, int64_t length,
                                        bool wholeLastBlock, Transform&& transform)
{
    // An empty input counts as a failure, as does one longer than 32 bits can express.
    bool sound = m_cipher && !m_work.empty() && in && out && length >= 1 && length <= UINT32_MAX;
    for (int64_t at = 0; sound && at < length; at += m_work.size()) {
        const size_t count = std::min<int64_t>(m_work.size(), length - at);
        // With 16-byte blocks and a length of 20, the second pass copies 4 bytes and adds 12
        // zeros, then writes 16 or 4 bytes. If the transform fails, its block is not written, but
        // the earlier ones remain in `out`.
        std::fill(std::copy_n(in + at, count, m_work.begin()), m_work.end(), 0);
        sound = transform(count);
        if (sound)
            std::copy_n(m_work.begin(), wholeLastBlock ? m_work.size() : count, out + at);
    }
    WipeBytes(m_work);
    return sound;
}

bool cBlockECB::Encrypt(const unsigned char* in, unsigned char* out, int64_t length)
{
    return ForEachBlock(in, out, length, false,
                        [&](size_t) { return m_cipher->EncryptBlock(m_work.data(), m_work.data()); });
}

bool cBlockECB::Decrypt(const unsigned char* in, unsigned char* out, int64_t length)
{
    return ForEachBlock(in, out, length, false,
                        [&](size_t) { return m_cipher->DecryptBlock(m_work.data(), m_work.data()); });
}

void cBlockCBC::SetIV(const unsigned char* iv, size_t length)
{
    cBlockCihperChaining::SetIV(iv, length);
    Reset();
}

void cBlockCBC::Reset()
{
    // The chains start as zeros because MixInIV adds the IV separately. m_iv is kept, so a reset
    // stream begins with the same IV again.
    for (sStream* stream : {&m_encrypting, &m_decrypting}) {
        stream->chain.Reset(m_work.size());
        stream->ivPosition = 0;
    }
    m_nextChain.Reset(m_work.size());
}

void cBlockCBC::MixInIV(sStream& stream, size_t count)
{
    // Each stream has its own position in the shared IV. A 24-byte IV with 16-byte blocks gives 16
    // bytes to the first block and 8 to the second.
    for (size_t i = 0; i < count && stream.ivPosition < m_iv.size(); ++i)
        m_work[i] ^= m_iv[stream.ivPosition++];
}

bool cBlockCBC::Encrypt(const unsigned char* in, unsigned char* out, int64_t length)
{
    return ForEachBlock(in, out, length, true, [&](size_t count) {
        MixInIV(m_encrypting, count);
        XorInto(m_work, m_encrypting.chain);
        if (!m_cipher->EncryptBlock(m_work.data(), m_work.data()))
            return false;
        std::ranges::copy(m_work, m_encrypting.chain.begin());
        return true;
    });
}

bool cBlockCBC::Decrypt(const unsigned char* in, unsigned char* out, int64_t length)
{
    return ForEachBlock(in, out, length, false, [&](size_t count) {
        // The ciphertext is set aside before m_work is deciphered over it, as the next block needs
        // it for chaining.
        std::ranges::copy(m_work, m_nextChain.begin());
        if (!m_cipher->DecryptBlock(m_work.data(), m_work.data()))
            return false;
        // After a short block the chain goes on from the deciphered block, taken before the IV and
        // the old chain are mixed in.
        if (count < m_work.size())
            std::ranges::copy(m_work, m_nextChain.begin());
        MixInIV(m_decrypting, count);
        XorInto(m_work, m_decrypting.chain);
        m_decrypting.chain.swap(m_nextChain);
        return true;
    });
}

bool cBlockXTS::SetTweakKey(const unsigned char* key, int64_t bits)
{
    // The tweak cipher exists only once a cipher is attached, and each attachment replaces it with
    // one that has no key.
    return m_tweakCipher && m_tweakCipher->SetKey(key, bits);
}

void cBlockXTS::SetIV(const unsigned char* iv, size_t length)
{
    if (!m_tweakCipher)
        return;
    sSecretBytes tweak;
    tweak.Reset(m_tweakCipher->GetBlockSize());
    // A short IV is filled up with zeros and a long one is cut to a block. Without a tweak key the
    // encryption fails and both tweaks stay as they were.
    std::copy_n(iv, iv ? std::min(length, tweak.size()) : 0, tweak.begin());
    if (m_tweakCipher->EncryptBlock(tweak.data(), tweak.data()))
        m_encryptingTweak = m_decryptingTweak = tweak;
}

// By x, with the tweak as a little-endian polynomial.
void cBlockXTS::MultiplyTweak(WritableBytes tweak)
{
    constexpr int kReduction = 0x87;
    int carry = 0;
    // Each byte passes its top bit to the next. The bit that leaves the last byte returns as 0x87
    // in the first: a tweak with only 0x80 in byte 15 becomes 0x87 in byte 0.
    for (unsigned char& byte : tweak)
        byte = byte << 1 | std::exchange(carry, byte >> 7);
    tweak[0] ^= carry * kReduction;
}

bool cBlockXTS::Run(const unsigned char* in, unsigned char* out, int64_t length, bool encrypt)
{
    sSecretBytes& tweak = encrypt ? m_encryptingTweak : m_decryptingTweak;
    const auto transform = encrypt ? &cBlockCipher::EncryptBlock : &cBlockCipher::DecryptBlock;
    // The sizes differ until SetIV has succeeded, so Run fails without an IV. The tweak advances
    // only after a block succeeds.
    return tweak.size() == m_work.size() && ForEachBlock(in, out, length, encrypt, [&](size_t) {
               XorInto(m_work, tweak);
               if (!(m_cipher->*transform)(m_work.data(), m_work.data()))
                   return false;
               XorInto(m_work, tweak);
               MultiplyTweak(tweak);
               return true;
           });
}

bool cBlockXTS::Encrypt(const unsigned char* in, unsigned char* out, int64_t length)
{
    return Run(in, out, length, true);
}

bool cBlockXTS::Decrypt(const unsigned char* in, unsigned char* out, int64_t length)
{
    return Run(in, out, length, false);
}
