// Enters what mark-up refers to into the document's tables. Each function gives the entry's index, or reports a fault
// to the reader and gives nothing.
#pragma once

#include "sidoc/font_entry.h"
#include "sidoc/markup/reader.h"

#include <optional>

std::optional<uint16_t> RegisterSiDocFont(sSiDocReader& reader, const sSiDocFont& font);
std::optional<uint16_t> RegisterSiDocLink(sSiDocReader& reader, std::string_view target);
// Takes the path as it is written in the source.
std::optional<uint16_t> RegisterSiDocImage(sSiDocReader& reader, std::string_view writtenPath);
