#pragma once

// Hands files and links to the desktop. The calls block until the opener has ended.

enum class eDesktopKind : int { Undetected = 0, Kde = 1, Gnome = 2, Other = 3 };

eDesktopKind DetectDesktopKind();
// Detects on first use.
eDesktopKind GetDesktopKind();

// Runs a command line or an executable file, and passes anything else to OpenLinkWithDesktop. Only for targets that
// are meant to be able to run a program.
bool OpenWithDesktop(const char* target);

// For addresses from documents, packages and servers: the text is one argument of the desktop's opener and is never
// run. False when it is empty or begins with '-'; true when no opener is installed.
bool OpenLinkWithDesktop(const char* link);

bool OpenWithXdgOpen(const char* target);
bool OpenWithKfmclient(const char* target);
bool OpenWithGnomeOpen(const char* target);
bool OpenWithOpenCommand(const char* target);
