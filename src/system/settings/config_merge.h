#pragma once

#include "system/settings/config_node.h"

// A deep copy of a settings tree.
sConfigNode CopyOfTree(const sConfigNode& node);

// Makes in `onto` the changes that lead from `loaded` to `wanted`: values set, nodes added, nodes deleted. What
// `wanted` left as it was loaded keeps what `onto` holds, so that another process's changes to it survive.
void ApplyChanges(const sConfigNode& loaded, const sConfigNode& wanted, sConfigNode& onto);
