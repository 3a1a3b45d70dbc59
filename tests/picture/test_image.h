#pragma once

#include "picture/picture_base.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

// An image in the form in which oracles give it: top row first, each pixel as red, green, blue and alpha.
struct sTestImage {
    int64_t width = 0;
    int64_t height = 0;
    bool deep = false;
    std::vector<uint16_t> samples;
};

sTestImage ImageOf(const cPictBase& picture);

// Recognises and decodes a file's bytes as the program does. Nothing when no format accepts them or decoding fails.
std::optional<sTestImage> DecodeImage(std::string_view bytes);

// The format id that the factory gives the bytes, or -1.
int FormatOf(std::string_view bytes);

// What ImageMagick makes of a file's first image; `format` names a format that it can't tell from the content.
sTestImage DecodeWithImageMagick(std::string_view bytes, const std::string& format = "", bool deep = false);

// The same size and form, and no sample further apart than `tolerance`.
testing::AssertionResult SameImage(const std::optional<sTestImage>& ours, const sTestImage& expected,
                                   int tolerance = 0);

// The paths that match a shell pattern. Throws when there are none, as when a sample package is missing.
std::vector<std::string> SampleFiles(const std::string& pattern);
