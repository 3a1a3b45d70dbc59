#include "base/charset/code_page.h"

#include "base/charset/double_byte.h"
#include "base/charset/euc_iso2022.h"
#include "base/charset/single_byte.h"
#include "base/charset/utf8.h"
#include "base/text/text_functions.h"

namespace {

bool IsUtf8(int codePage)
{
    return codePage == kCodePageUtf8 || codePage == 0;
}

bool IsNoText(const void* source, int64_t length)
{
    return !source || length == 0 || length < -1;
}

} // namespace

bool IsSingleByteCodePage(int codePage)
{
    return codePage == 0 || HasSingleByteTable(codePage);
}

bool IsDoubleByteCodePage(int codePage)
{
    return codePage == kCodePageShiftJis || codePage == kCodePageGbk || codePage == kCodePageUnifiedHangul ||
           codePage == kCodePageBig5;
}

bool IsEucOrIso2022CodePage(int codePage)
{
    return codePage == kCodePageIso2022Jp || codePage == kCodePageIso2022Cn || codePage == kCodePageEucJp ||
           codePage == kCodePageEucCn || codePage == kCodePageEucKr;
}

int64_t CountWideUnits(const char* source, int64_t length, int codePage)
{
    if (IsNoText(source, length))
        return 0;
    const int terminator = length == -1;
    if (IsUtf8(codePage))
        return CountUtf8Units(source, length) + terminator;
    if (IsSingleByteCodePage(codePage))
        return TextLength(source, length) + terminator;
    if (IsDoubleByteCodePage(codePage))
        return CountDoubleByteUnits(source, length, codePage) + terminator;
    if (IsEucOrIso2022CodePage(codePage))
        return CountEucIso2022Units(source, length, codePage) + terminator;
    return 0;
}

int64_t CountCodePageBytes(const unsigned short* source, int64_t length, int codePage)
{
    if (IsNoText(source, length))
        return 0;
    const int terminator = length == -1;
    if (IsUtf8(codePage))
        return CountUtf8Bytes(source, length) + terminator;
    return IsSingleByteCodePage(codePage) ? TextLength(source, length) + terminator : 0;
}

int64_t ConvertToWide(const char* source, int64_t length, unsigned short* destination, int64_t capacity, int codePage)
{
    if (!destination)
        return CountWideUnits(source, length, codePage);
    if (IsUtf8(codePage))
        return DecodeUtf8(destination, capacity, source, length);
    if (IsSingleByteCodePage(codePage))
        return SingleByteToWide(destination, capacity, source, length, codePage);
    if (IsDoubleByteCodePage(codePage))
        return DoubleByteToWide(destination, capacity, source, length, codePage);
    return EucIso2022ToWide(destination, capacity, source, length, codePage);
}

int64_t ConvertFromWide(const unsigned short* source, int64_t length, char* destination, int64_t capacity, int codePage)
{
    if (!destination)
        return CountCodePageBytes(source, length, codePage);
    if (IsUtf8(codePage))
        return EncodeUtf8(source, length, destination, capacity);
    return IsSingleByteCodePage(codePage) ? WideToSingleByte(source, length, destination, capacity, codePage) : 0;
}
