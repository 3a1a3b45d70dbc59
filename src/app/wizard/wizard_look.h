// The wizard's pictures, drawn by tools/skin/make_wizard_art.py, and the place of its pages in them. They are made on
// first use and live until the program ends. For the GUI thread.
#pragma once

#include "xwin/geometry.h"

class cPicture;

inline constexpr sRect kWizardPageRect{200, 72, 410, 290};

// Steps 1 to 7 show their numerals.
inline constexpr int kStepPassed = 20;
inline constexpr int kStepCurrent = 21;

// The whole background, which sets the window's size. Null when it can't be decoded.
const cPicture* GetWizardPicture();
const cPicture* GetStepPicture(int step);
const cPicture* GetFolderPicture();
