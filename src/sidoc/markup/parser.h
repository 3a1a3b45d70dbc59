#pragma once

#include "sidoc/markup/compile_state.h"

// Replaces the records of the state's current language by the translation of a mark-up text, and adds what it uses to
// the tables. It stops at the first fault, which it leaves in the state's error.
bool ParseSiDocSource(sSiDocCompileState& state, const char* text);
