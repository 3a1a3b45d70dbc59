#include "app/core/language_list.h"

#include "app/core/app_settings.h"
#include "net/http/http_request.h"

_guardchar<char> GetLanguageListUrl(const char* codename)
{
    _guardchar<char> endpoint = PKGDECK_LANG_URL;
    if (AppSettings())
        AppSettings()->GetString(kLanguageListUrlKey, endpoint);
    _guardchar<char> parameter;
    UrlEncode(codename, UINT32_MAX, parameter);
    return (std::string(endpoint.Text()) + "app_lang_opts.php?app=" + parameter.Text()).c_str();
}
