#pragma once

#include <cstdint>

// Checksums over `length` bytes. Unless noted, null data or no bytes give 0.

// The CRC-32 of zlib and PNG.
uint32_t Crc32(const void* data, int64_t length);
// The same steps from 0 and without the final complement.
uint32_t Crc32Raw(const void* data, int64_t length);
uint32_t Crc32Step(unsigned char byte, uint32_t value);

// Start with all ones for the standard CRC-32C. No bytes give the complement of `start`.
uint32_t Crc32c(uint32_t start, const void* data, int64_t length);
// What POSIX `cksum` prints.
uint32_t CrcCksum(const void* data, int64_t length);
// CRC-32/BZIP2.
uint32_t Crc32Bitwise(const void* data, int64_t length);

// A reflected 64-bit CRC with a polynomial of our own, and its form from 0 without the final complement.
uint64_t Crc64(const void* data, int64_t length);
uint64_t Crc64Raw(const void* data, int64_t length);

// A negative length gives 1.
uint32_t Adler32(const void* data, int64_t length);

// Wrapping sums of the whole 8-, 16- or 32-bit values, in the machine's byte order.
uint32_t Sum8(const void* data, int64_t length);
uint32_t Sum16(const void* data, int64_t length);
uint32_t Sum32(const void* data, int64_t length);
