#include "system/settings/full_config.h"

#include "system/files/places.h"

namespace {

constexpr char kSharedFolderName[] = "pyx";

} // namespace

bool cWIAppFullConfig::Open(const char* name)
{
    const bool userOpened = m_user.Open(name);
    // Also without a home folder, as in unattended installs, the records of the machine must be found.
    _guardchar<char> sharedFolder;
    if (GetSharedConfigDirectory(kSharedFolderName, sharedFolder))
        m_shared.Open(sharedFolder.Text());
    return userOpened;
}

bool cWIAppFullConfig::SaveAll()
{
    m_shared.SaveAll();
    return m_user.SaveAll();
}

bool cWIAppFullConfig::ReloadAll()
{
    m_shared.ReloadAll();
    return m_user.ReloadAll();
}

bool cWIAppFullConfig::GetBinary(const char* key, _typebuf<unsigned char>& value)
{
    return m_user.GetBinary(key, value) || m_shared.GetBinary(key, value);
}

bool cWIAppFullConfig::GetInteger(const char* key, uint64_t& value)
{
    return m_user.GetInteger(key, value) || m_shared.GetInteger(key, value);
}

bool cWIAppFullConfig::GetString(const char* key, _guardchar<char>& value)
{
    return m_user.GetString(key, value) || m_shared.GetString(key, value);
}

bool cWIAppFullConfig::SetBinary(const char* key, const void* data, int64_t size)
{
    return m_user.SetBinary(key, data, size);
}

bool cWIAppFullConfig::Exists(const char* key)
{
    return m_shared.Exists(key) || m_user.Exists(key);
}

bool cWIAppFullConfig::DeleteKey(const char* key)
{
    const bool inShared = m_shared.DeleteKey(key);
    return m_user.DeleteKey(key) && inShared;
}

bool cWIAppFullConfig::EnumChildren(const char* key, EnumCallback callback, void* context)
{
    const bool inShared = m_shared.EnumChildren(key, callback, context);
    return m_user.EnumChildren(key, callback, context) && inShared;
}
