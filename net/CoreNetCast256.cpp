/*
 * Wraps the Crypto++ CAST-256 cipher in a private struct, so that users of the header need no
 * Crypto++ include; until SetKey succeeds, Encrypt and Decrypt leave the buffer unchanged.
 */
#include "net/CoreNetCast256.h"

#include <crypto++/cast.h>

struct CCast256::Impl
{
    CryptoPP::CAST256::Encryption encryption;
    CryptoPP::CAST256::Decryption decryption;
    bool keyed = false;
};

CCast256::CCast256() : m_impl(std::make_unique<Impl>()) {}

CCast256::~CCast256() = default;

bool CCast256::SetKey(const uint8_t* key, size_t length)
{
    if (key == nullptr || length < 16 || length > KeySize || length % 4 != 0)
        return false;
    m_impl->encryption.SetKey(key, length);
    m_impl->decryption.SetKey(key, length);
    m_impl->keyed = true;
    return true;
}

void CCast256::Encrypt(uint8_t* buffer, size_t length)
{
    if (!m_impl->keyed)
        return;
    // With a length of 40, the blocks at 0 and 16 are enciphered and the last 8 bytes are left
    // alone, since 32 + 16 exceeds 40.
    for (size_t at = 0; at + BlockSize <= length; at += BlockSize)
        m_impl->encryption.ProcessBlock(buffer + at);
}

void CCast256::Decrypt(uint8_t* buffer, size_t length)
{
    if (!m_impl->keyed)
        return;
    for (size_t at = 0; at + BlockSize <= length; at += BlockSize)
        m_impl->decryption.ProcessBlock(buffer + at);
}
