#pragma once

#include "app/command.h"
#include "xwin/application.h"

// The program: Init chooses one mode, and Run carries it out on the GUI thread.
class cPkgDeckApp : public cWIApplication
{
public:
    bool Init(int argc, char** argv, int& exitCode) override;
    int Run() override;

    const unsigned int* GetIconPixels() override;
    int GetIconSize() override;

private:
    _guardchar<char> m_programPath;
    sCommand m_command;
};
