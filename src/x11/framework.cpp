#include "x11/framework.h"

#include "base/never_destroyed.h"
#include "lang/languages.h"
#include "lang/library.h"
#include "system/settings/full_config.h"
#include "x11/x_window_maker.h"

#include <mutex>

namespace {

constexpr int kStartFailed = 1;

// Loads the toolkit's texts in the language that the application has chosen, if it has.
void RegisterToolkitTexts()
{
    static _neverdestroyed<cWISPLang> library;
    if (const int language = GetCurrentLanguage(); language < kLangNone)
        SetCurrentLanguage(language);
    else
        SelectDefaultLanguage();
}

} // namespace

// Owns an application, which is the program's one application for as long as this lives.
class cApplicationRun
{
public:
    cApplicationRun(std::unique_ptr<cWIApplication> application, void* moduleHandle) : m_app(std::move(application))
    {
        m_app->m_moduleHandle = moduleHandle;
        cWIApplication::s_running = m_app.get();
    }

    ~cApplicationRun() { cWIApplication::s_running = nullptr; }

    void NoteProgramPath(const char* argv0)
    {
        const std::string& path = m_app->m_argv0 = argv0 ? argv0 : "";
        const size_t slash = path.rfind('/');
        m_app->m_programFolder = slash == std::string::npos ? "./" : path.substr(0, slash);
    }

    // The program runs even without its settings.
    void OpenSettings(std::unique_ptr<cApplicationConfig> config, const char* name)
    {
        m_app->m_config = config ? std::move(config) : std::make_unique<cWIAppFullConfig>();
        if (m_app->m_config->Open(name))
            return;
        m_app->m_config->SetFileName(name);
        m_app->m_config->Open(name);
    }

    int Run(int argc, char** argv)
    {
        if (int exitCode = kStartFailed; !m_app->Init(argc, argv, exitCode))
            return exitCode;
        m_app->m_windowMaker = StartToolkit(m_app->m_moduleHandle, m_app->GetIconPixels(), m_app->GetIconSize());
        if (!m_app->m_windowMaker)
            return kStartFailed;
        const int exitCode = m_app->Run();
        m_app->Done();
        return exitCode;
    }

private:
    std::unique_ptr<cWIApplication> m_app;
};

int RunApplication(std::unique_ptr<cWIApplication> application, void* moduleHandle, int argc, char** argv,
                   std::unique_ptr<cApplicationConfig> config, const char* settingsName)
{
    if (!application)
        return kStartFailed;
    cApplicationRun run(std::move(application), moduleHandle);
    if (argc != 0)
        run.NoteProgramPath(argv[0]);
    run.OpenSettings(std::move(config), settingsName);
    return run.Run(argc, argv);
}

std::unique_ptr<cWindowMaker> StartToolkit(void* moduleHandle, const unsigned int* iconPixels, int iconSize,
                                           std::unique_ptr<cWindowMaker> maker)
{
    if (!maker)
        maker = CreateXWindowMaker();
    if (!maker->Init(moduleHandle, iconPixels, iconSize))
        return nullptr;
    static std::once_flag textsRegistered;
    std::call_once(textsRegistered, RegisterToolkitTexts);
    maker->SetStringSet(&UIStringSet());
    return maker;
}
