// Starts the toolkit on the X window system and runs an application in it. The calling thread becomes the GUI thread.
#pragma once

#include "xwin/application.h"

#include <memory>

// Opens the settings (a null store means the full one), and takes the application through Init, Run and Done. Gives
// the exit code, which is 1 when there is no display.
int RunApplication(std::unique_ptr<cWIApplication> application, void* moduleHandle, int argc, char** argv,
                   std::unique_ptr<cApplicationConfig> config, const char* settingsName);

// Connects the maker (a null one means X) to its window system and loads the toolkit's texts. Null on failure.
std::unique_ptr<cWindowMaker> StartToolkit(void* moduleHandle, const unsigned int* iconPixels, int iconSize,
                                           std::unique_ptr<cWindowMaker> maker = nullptr);
