#pragma once

// The bytes of a settings file: "PYXC", then the root node; whatever follows is ignored.
//   node:  value length (16 bits, little-endian), value, children in ascending order, 0x00
//   child: 0x01, name length (1 to 255), name padded with zeros to a multiple of 4, node

#include "system/settings/config_node.h"

class cFileIOTarget;

// False for a tree that a file cannot hold.
bool EncodeConfigNode(const sConfigNode& node, cFileIOTarget& target);
bool EncodeSettings(const sConfigNode& root, _typebuf<unsigned char>& bytes);

// Both merge into the node, where what was read before a failure stays. No bytes at all are the empty tree.
bool DecodeConfigNode(sConfigNode& node, cFileIOTarget& target);
bool DecodeSettings(std::span<const unsigned char> bytes, sConfigNode& root);
