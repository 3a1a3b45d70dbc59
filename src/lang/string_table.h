#pragma once

#include "base/buffers.h"
#include "base/guardchar.h"
#include "base/ordtree.h"

#include <cstdint>
#include <span>

// The UTF-8 texts of one section, by id. A null entry is an absent text, which is not the same as an empty one.
using cStringTable = _classbuf<_guardchar<char>>;

// Null for no table, an id outside it or an absent text. Safe while another thread switches the language.
const char* GetTableString(const cStringTable* table, int64_t id);

void ClearStringTable(cStringTable& table);
// Ids that the map lacks become absent texts. False for an empty map or a negative id.
bool BuildStringTable(cStringTable& table, const _ordtree<int, _guardchar<char>>& texts);

// The file form: the count, each text's length and then the texts. Failure leaves the output as it was.
bool DecodeStringTable(cStringTable& table, std::span<const unsigned char> value);
bool EncodeStringTable(const cStringTable& table, _typebuf<unsigned char>& out);
