#include "app/core/web_address.h"

#include "base/text/text_functions.h"
#include "system/process/desktop_open.h"

namespace {

constexpr const char* kSchemes[] = {"http://", "https://", "mailto:"};

} // namespace

bool OpenWebAddress(const char* address)
{
    for (const char* const scheme : kSchemes)
        if (address && CompareNoCaseN(address, scheme, TextLength(scheme)) == 0)
            return OpenLinkWithDesktop(address);
    return false;
}
