#pragma once

// Looks for a newer version of an installed package and offers it. `quiet` leaves out the messages, but not the offer.
// Gives the exit code: 1 for an unknown package or a failed check, else 0. For the GUI thread.
int RunUpdateMode(const char* codename, bool quiet);
