/*
 * Hands RunApplication the application object, the settings and the command line, and returns its
 * result as the exit code.
 */
#include "app/application.h"
#include "system/settings/full_config.h"
#include "x11/framework.h"

#include <dlfcn.h>

namespace {

constexpr char kSettingsName[] = "pyx";

void* GetImageBase()
{
    // Any address inside the image would do for dladdr.
    Dl_info image{};
    dladdr(kSettingsName, &image);
    return image.dli_fbase;
}

} // namespace

int main(int argc, char** argv)
{
    return RunApplication(std::make_unique<cPkgDeckApp>(), GetImageBase(), argc, argv,
                          std::make_unique<cWIAppFullConfig>(), kSettingsName);
}
