#pragma once

#include "net/crypto/block_cipher.h"

#include <vector>

enum eBlockMode { kBlockModeEcb, kBlockModeCbc, kBlockModeXts };

// A mode of operation over an attached cipher. Encrypting and decrypting are two independent streams, which successive
// calls continue and SetIV starts anew. In and out may be the same memory. One thread uses it at a time.
class cBlockCihperChaining
{
public:
    virtual ~cBlockCihperChaining() = default;

    virtual int GetMode() const = 0;
    bool AttachCipherOwned(std::unique_ptr<cBlockCipher> cipher);
    bool AttachCipher(cBlockCipher* cipher);
    // Of any length; null is none.
    virtual void SetIV(const unsigned char* iv, size_t length);
    // A partial last block is padded with zeros.
    virtual bool Encrypt(const unsigned char* in, unsigned char* out, int64_t length) = 0;
    virtual bool Decrypt(const unsigned char* in, unsigned char* out, int64_t length) = 0;

protected:
    // Bytes that are zeroed before they are replaced or freed.
    struct sSecretBytes : std::vector<unsigned char> {
        ~sSecretBytes() { WipeBytes(*this); }
        void Reset(size_t size)
        {
            WipeBytes(*this);
            resize(size);
        }
    };

    virtual void OnCipherAttached() {}
    // Puts each block of the input into m_work, has transform(count) change it there, and writes it out: a partial
    // last one whole or cut to its `count` bytes.
    template <typename Transform>
    bool ForEachBlock(const unsigned char* in, unsigned char* out, int64_t length, bool wholeLastBlock,
                      Transform&& transform);

    cBlockCipher* m_cipher = nullptr;
    sSecretBytes m_iv;
    sSecretBytes m_work;

private:
    std::unique_ptr<cBlockCipher> m_ownedCipher;
};

class cBlockECB : public cBlockCihperChaining
{
public:
    int GetMode() const override { return kBlockModeEcb; }
    bool Encrypt(const unsigned char* in, unsigned char* out, int64_t length) override;
    bool Decrypt(const unsigned char* in, unsigned char* out, int64_t length) override;
};

// Encrypting writes whole blocks. An IV longer than a block goes on into the following ones.
class cBlockCBC : public cBlockCihperChaining
{
public:
    int GetMode() const override { return kBlockModeCbc; }
    void SetIV(const unsigned char* iv, size_t length) override;
    bool Encrypt(const unsigned char* in, unsigned char* out, int64_t length) override;
    bool Decrypt(const unsigned char* in, unsigned char* out, int64_t length) override;
    void Reset();

private:
    struct sStream {
        sSecretBytes chain;
        size_t ivPosition = 0;
    };

    void OnCipherAttached() override { Reset(); }
    void MixInIV(sStream& stream, size_t count);

    sStream m_encrypting, m_decrypting;
    sSecretBytes m_nextChain;
};

// IEEE 1619 without ciphertext stealing: encrypting writes whole blocks. Attach a cipher, then set the tweak key, then
// the IV.
class cBlockXTS : public cBlockCihperChaining
{
public:
    int GetMode() const override { return kBlockModeXts; }
    bool SetTweakKey(const unsigned char* key, int64_t bits);
    void SetIV(const unsigned char* iv, size_t length) override;
    bool Encrypt(const unsigned char* in, unsigned char* out, int64_t length) override;
    bool Decrypt(const unsigned char* in, unsigned char* out, int64_t length) override;

private:
    void OnCipherAttached() override { MakeTweakCipher(); }
    void MakeTweakCipher() { m_tweakCipher = m_cipher->Clone(); }
    static void MultiplyTweak(WritableBytes tweak);
    bool Run(const unsigned char* in, unsigned char* out, int64_t length, bool encrypt);

    std::unique_ptr<cBlockCipher> m_tweakCipher;
    sSecretBytes m_encryptingTweak, m_decryptingTweak;
};
