/*
 * Prepares what the modes share, picks one mode and turns its result into the exit code. Init sets
 * up crash handling, the skin, the settings and the language, then stores the program's path and
 * the chosen command. Run reads both members and so depends on an Init that succeeded.
 * Uninstalling may go on to remove the manager as well, once no package is left.
 */
#include "app/application.h"

#include "app/core/app_settings.h"
#include "app/core/install/silent_install.h"
#include "app/core/installed_records.h"
#include "app/core/make/make.h"
#include "app/core/self/own_program.h"
#include "app/core/self/version.h"
#include "app/language/app_language.h"
#include "app/look/skin.h"
#include "app/manager/manager_window.h"
#include "app/uninstall/remover.h"
#include "app/uninstall/uninstall.h"
#include "app/update/update_mode.h"
#include "app/wizard/install_start.h"
#include "system/threads/crash_signals.h"

// GetIconPixels reads these bytes as 32-bit pixels, so they must hold 128 * 128 * 4 = 65,536
// bytes, aligned for unsigned int.
std::span<const unsigned char> WindowIconPixels();

namespace {

constexpr int kWindowIconSize = 128;
constexpr int kExitFailure = 1;

// The manager leaves with the last package, unless a wizard that is about to install another removes it.
int RunUninstallMode(const char* programPath, const char* codename, bool keepManager)
{
    const int exitCode = RunUninstall(codename, nullptr);
    // Asked only after the uninstall has succeeded, so the package just removed no longer counts.
    // The exit code stays that of the uninstall, whatever RemoveManager returns.
    if (exitCode == 0 && !keepManager && !AnyPackageInstalled())
        RemoveManager(programPath);
    return exitCode;
}

} // namespace

bool cPkgDeckApp::Init(int argc, char** argv, int& exitCode)
{
    if (!cWIApplication::Init(argc, argv, exitCode))
        return false;
    InstallCrashHandlers();
    InstallAppSkin();
    if (!AppSettings())
        return false;
    CreateAppLanguageLibrary();
    // A stored language that cannot be set falls back to the default, as does having none stored.
    // The library has to exist first.
    if (!SetUILanguage(GetStoredUILanguage().value_or(GetDefaultUILanguage())))
        SetUILanguage(GetDefaultUILanguage());

    m_programPath = GetOwnProgramPath(GetArgv0());
    // Skips the program's own name; std::min keeps the range empty rather than reversed when argc
    // is 0.
    const auto command = ChooseCommand(m_programPath.Text(), {argv + std::min(argc, 1), argv + argc});
    if (command)
        m_command = *command;
    return command.has_value();
}

int cPkgDeckApp::Run()
{
    // Both pointers lead into members, so they stay valid while the mode runs.
    const char* const program = m_programPath.Text();
    const char* const argument = m_command.argument.Text();
    // Make ends on a hang-up, once its draft has gone; the other modes outlive the terminal that started them.
    if (m_command.mode != eMode::Make)
        IgnoreHangUps();
    switch (m_command.mode) {
    case eMode::Manager:
        return RunManagerWindow();
    case eMode::Install:
        return RunInteractiveInstall(program, argument, m_command.packageOffset);
    case eMode::SilentInstall:
        return RunSilentInstall(program, argument, m_command.packageOffset);
    case eMode::Uninstall:
        return RunUninstallMode(program, argument, m_command.keepManager);
    case eMode::Remove:
        return RemoveManager(program);
    case eMode::Update:
        return RunUpdateMode(argument, m_command.quiet);
    case eMode::Make:
        return MakeSelfInstaller(program, argument, m_command.outputPath.Text(), m_command.build32Path.Text());
    case eMode::Version:
        return PrintVersion();
    }
    // Reached only by a mode without a case above.
    return kExitFailure;
}

const unsigned int* cPkgDeckApp::GetIconPixels()
{
    return reinterpret_cast<const unsigned int*>(WindowIconPixels().data());
}

int cPkgDeckApp::GetIconSize()
{
    return kWindowIconSize;
}
