#pragma once

#include "sidoc/compile_error.h"
#include "sidoc/loader.h"
#include "support/files.h"

#include <optional>
#include <string>

// The compiled document, or nothing.
std::optional<std::string> CompileIndex(const std::string& indexPath, sSiDocCompileError& error);

// A picture of 40 x 30 whose top half is red and whose bottom half is blue.
const std::string& SamplePng();
inline constexpr sColour kSampleTop = MakeColour(255, 0, 0);
inline constexpr sColour kSampleBottom = MakeColour(0, 0, 255);

std::string Repeated(std::string_view text, int times);

// Mark-up, compiled and loaded. The sample picture is "./sample.png". Throws when the mark-up is wrong.
class cTestPage
{
public:
    explicit cTestPage(const std::string& markup);

    const cSiDocContainer& Root() const { return *m_loader.GetDocument(0); }

private:
    cSiDocLoader m_loader;
};
