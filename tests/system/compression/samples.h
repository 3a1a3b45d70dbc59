#pragma once

#include "base/buffers.h"
#include "support/files.h"
#include "support/tools.h"

// 300,000 bytes with short matches, long runs and noise.
inline const std::string& PlainSample()
{
    static const std::string sample = RunPython(R"(
import random, sys
r = random.Random(1)
words = [r.randbytes(r.randint(1, 9)) for _ in range(200)] + [b'a' * 300]
text = r.randbytes(80000) + b''.join(r.choices(words, k=60000))
sys.stdout.buffer.write(text[:300000]))");
    return sample;
}

// Negative window bits give a raw stream.
inline std::string Deflated(const std::string& plain, int windowBits)
{
    return RunPython("import sys, zlib; sys.stdout.buffer.write(zlib.compress(sys.stdin.buffer.read(), wbits=" +
                         std::to_string(windowBits) + "))",
                     plain);
}

inline _typebuf<unsigned char> BufferOf(std::string_view bytes)
{
    return _typebuf<unsigned char>(BytesOf(bytes));
}
