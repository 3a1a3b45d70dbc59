// The decoders of the EUC and ISO-2022 code pages. They stop at the first byte that does not fit. A zero byte between
// characters ends the text, also within a given length, and is written as the terminator.
#pragma once

#include <cstdint>

int64_t EucIso2022ToWide(unsigned short* destination, int64_t capacity, const char* source, int64_t length,
                         int codePage);
int64_t CountEucIso2022Units(const char* source, int64_t length, int codePage);

int64_t EucJpToWide(const char* source, int64_t length, unsigned short* destination, int64_t capacity);
int64_t EucCnToWide(const char* source, int64_t length, unsigned short* destination, int64_t capacity);
int64_t EucKrToWide(const char* source, int64_t length, unsigned short* destination, int64_t capacity);
int64_t Iso2022JpToWide(const char* source, int64_t length, unsigned short* destination, int64_t capacity);
int64_t Iso2022CnToWide(const char* source, int64_t length, unsigned short* destination, int64_t capacity);

int64_t CountEucJpUnits(const char* source, int64_t length);
int64_t CountEucCnUnits(const char* source, int64_t length);
int64_t CountEucKrUnits(const char* source, int64_t length);
int64_t CountIso2022JpUnits(const char* source, int64_t length);
int64_t CountIso2022CnUnits(const char* source, int64_t length);
