// Text, as UTF-8, through the CLIPBOARD selection. Texts too long for one transfer are refused. For the GUI thread.
#pragma once

#include "x11/xlib.h"

#include <string>

// Offers the text for as long as the window lives and nobody else takes the clipboard.
bool OfferClipboardText(Window window, std::string text);
void AnswerSelectionRequest(const XSelectionRequestEvent& request);

// Empty when the clipboard holds no text, or its owner does not answer soon. Other events stay queued.
std::string FetchClipboardText(Window window);
// Asks the owner only which forms it offers, and waits a moment at most: for menus.
bool ClipboardHasText(Window window);
