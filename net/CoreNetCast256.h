#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// The CAST-256 block cipher (RFC 2612) over message payloads: each whole 16-byte block is
// enciphered in place on its own (no chaining); a tail shorter than a block stays plain.
// Without chaining or integrity this hides a payload from a casual look; it does not protect.
class CCast256
{
public:
    static constexpr size_t KeySize = 32;
    static constexpr size_t BlockSize = 16;

    CCast256();
    ~CCast256();
    CCast256(const CCast256&) = delete;
    CCast256& operator=(const CCast256&) = delete;

    // 16 to 32 bytes in steps of 4; false for any other length.
    bool SetKey(const uint8_t* key, size_t length = KeySize);
    void Encrypt(uint8_t* buffer, size_t length);
    void Decrypt(uint8_t* buffer, size_t length);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
