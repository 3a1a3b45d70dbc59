#include "app/core/install/silent_install.h"

#include "app/core/install/install_job.h"

int cInstallContext::RunSilent()
{
    if (!GetTargetFolder()) {
        const eStartResult result = ChooseTargetFolder(ProposeTargetFolder().Text());
        if (result != eStartResult::Ready)
            return static_cast<int>(result);
    }
    InstallPackage(*this, nullptr);
    return static_cast<int>(jobResult);
}

int RunSilentInstall(const char* programPath, const char* packagePath, uint32_t byteOffset)
{
    cInstallContext context(programPath, packagePath, byteOffset);
    eStartResult result = context.OpenPackage();
    if (result == eStartResult::Ready) {
        context.SetLanguage(*context.languages.begin());
        result = context.CompareWithInstalled();
    }
    return result == eStartResult::Ready ? context.RunSilent() : static_cast<int>(result);
}
