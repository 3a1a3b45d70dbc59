#pragma once

#include "system/settings/folder_config.h"

// The program's settings: the user's own folder in front of the one that all users share. Getters fall back to the
// shared store, setters change the user's, and there are no node handles. Any thread may use it.
class cWIAppFullConfig : public cApplicationConfig
{
public:
    // These three work on both stores but report only the user's: an ordinary user can never save the shared one.
    bool Open(const char* name) override;
    bool SaveAll() override;
    bool ReloadAll() override;
    bool SetFileName(const char* name) override { return m_user.SetFileName(name); }

    bool GetBinary(const char* key, _typebuf<unsigned char>& value) override;
    bool GetInteger(const char* key, uint64_t& value) override;
    bool GetString(const char* key, _guardchar<char>& value) override;
    // All setters come here.
    bool SetBinary(const char* key, const void* data, int64_t size) override;
    bool Exists(const char* key) override;
    // These two work on the shared store, then on the user's, and are true only when both have the key.
    bool DeleteKey(const char* key) override;
    bool EnumChildren(const char* key, EnumCallback callback, void* context) override;

    cWIAppConfig& GetUserConfig() { return m_user; }
    cWIAppConfig& GetSharedConfig() { return m_shared; }
    bool DeleteSharedKey(const char* key) { return m_shared.DeleteKey(key); }
    bool SetSharedBinary(const char* key, const void* data, int64_t size)
    {
        return m_shared.SetBinary(key, data, size);
    }
    bool SaveShared() { return m_shared.SaveAll(); }

    Handle GetRoot() override { return nullptr; }
    Handle FindChild(const char*, Handle, bool) override { return nullptr; }
    bool GetValueSize(Handle, int64_t&) override { return false; }
    bool IsTextMode() override { return false; }

private:
    cWIAppConfig m_user;
    cWIAppConfig m_shared;
};
