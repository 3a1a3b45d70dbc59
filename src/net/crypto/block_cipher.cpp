/*
 * Keeps one AES schedule per direction, both filled by SetKey. Without a key, or after Wipe, their
 * round counts are 0 and the block calls return false.
 */
#include "net/crypto/block_cipher.h"

bool cAESCipher::SetKey(const unsigned char* key, int64_t bits)
{
    // A bad size or a null key fails before either schedule changes, so an earlier key stays in
    // use.
    return IsValidKeySize(bits) && AesExpandEncryptKey(key, bits, m_encryption) &&
           AesExpandDecryptKey(key, bits, m_decryption);
}

bool cAESCipher::EncryptBlock(const unsigned char* in, unsigned char* out) const
{
    if (!in || !out || m_encryption.rounds == 0)
        return false;
    AesEncryptBlock(in, out, m_encryption);
    return true;
}

bool cAESCipher::DecryptBlock(const unsigned char* in, unsigned char* out) const
{
    if (!in || !out || m_decryption.rounds == 0)
        return false;
    AesDecryptBlock(in, out, m_decryption);
    return true;
}
