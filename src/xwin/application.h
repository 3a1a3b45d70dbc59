#pragma once

#include "xwin/window_maker.h"

#include <memory>
#include <string>

class cApplicationConfig;

// The base of the program's one application object, which RunApplication takes through Init, Run and Done.
// Any thread may use the accessors, but the application ends its jobs before Run returns.
class cWIApplication
{
public:
    cWIApplication();
    virtual ~cWIApplication();

    // Runs before any display is opened. False ends the program with `exitCode`, which starts as 1.
    virtual bool Init(int /*argc*/, char** /*argv*/, int& /*exitCode*/) { return true; }
    // Gives the exit code.
    virtual int Run() { return 0; }
    virtual void Done() {}

    // The icon of every window: a square of 0xAARRGGBB pixels, top row first.
    virtual const unsigned int* GetIconPixels() { return nullptr; }
    virtual int GetIconSize() { return 0; }

    // Null outside a run.
    static cWIApplication* GetApp() { return s_running; }
    // Null until Run.
    cWindowMaker* GetWindowMaker() const { return m_windowMaker.get(); }
    cApplicationConfig* GetConfig() const { return m_config.get(); }
    const char* GetArgv0() const { return m_argv0.c_str(); }
    const char* GetProgramFolder() const { return m_programFolder.c_str(); }
    void* GetModuleHandle() const { return m_moduleHandle; }

private:
    friend class cApplicationRun;

    static inline cWIApplication* s_running = nullptr;

    std::unique_ptr<cWindowMaker> m_windowMaker;
    std::string m_argv0;
    std::string m_programFolder;
    void* m_moduleHandle = nullptr;
    std::unique_ptr<cApplicationConfig> m_config;
};
