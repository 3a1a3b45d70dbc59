#include "system/settings/settings_format.h"

#include <cstdlib>

// Whatever was read, also before damage, must give a file that loads as the same tree.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sConfigNode read, readAgain;
    _typebuf<unsigned char> saved, savedAgain;
    DecodeSettings({data, size}, read);
    if (!EncodeSettings(read, saved) || !DecodeSettings(saved.Span(), readAgain) ||
        !EncodeSettings(readAgain, savedAgain) || saved != savedAgain)
        std::abort();
    return 0;
}
