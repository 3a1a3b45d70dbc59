#pragma once

#include "net/crypto/aes.h"
#include "net/crypto/secrets.h"

#include <memory>

// A keyed transform of single blocks, for the chaining modes to run over. One thread uses it at a time.
class cBlockCipher
{
public:
    virtual ~cBlockCipher() = default;

    virtual int GetAlgorithm() const = 0;
    virtual bool IsValidKeySize(int64_t bits) const = 0;
    virtual bool SetKey(const unsigned char* key, int64_t bits) = 0;
    // Zeroes all key material.
    virtual void Wipe() {}
    virtual size_t GetBlockSize() const = 0;
    // In and out may be the same block. False without a key.
    virtual bool EncryptBlock(const unsigned char* in, unsigned char* out) const = 0;
    virtual bool DecryptBlock(const unsigned char* in, unsigned char* out) const = 0;
    // A cipher of the same class, without a key.
    virtual std::unique_ptr<cBlockCipher> Clone() const = 0;
};

inline constexpr int kCipherAlgorithmAes = 2;

class cAESCipher : public cBlockCipher
{
public:
    int GetAlgorithm() const override { return kCipherAlgorithmAes; }
    bool IsValidKeySize(int64_t bits) const override { return IsValidAesKeySize(bits); }
    bool SetKey(const unsigned char* key, int64_t bits) override;
    void Wipe() override { m_encryption = m_decryption = {}; }
    size_t GetBlockSize() const override { return kAesBlockSize; }
    bool EncryptBlock(const unsigned char* in, unsigned char* out) const override;
    bool DecryptBlock(const unsigned char* in, unsigned char* out) const override;
    std::unique_ptr<cBlockCipher> Clone() const override { return std::make_unique<cAESCipher>(); }

private:
    _wiped<sAESSchedule> m_encryption, m_decryption;
};
