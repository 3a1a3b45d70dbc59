#pragma once

#include "base/buffers.h"
#include "base/guardchar.h"

#include <cstdint>

struct sConfigNode;

// Settings by key path ("lang/current"): a tree of named nodes with typed values. A store supplies the node
// operations, and the rest is built on them here. Getters leave their output alone when they fail. Setters create the
// path and change memory only, until SaveAll.
class cApplicationConfig
{
public:
    // Null for a node that is not there. Valid until the node is deleted or its file is read again.
    using Handle = sConfigNode*;
    // Gives false to stop.
    using EnumCallback = bool (*)(const char* name, void* context);

    virtual ~cApplicationConfig() = default;

    // Prepares the store's location, for when Open has failed.
    virtual bool SetFileName(const char* /*name*/) { return false; }
    virtual bool Open(const char* name) = 0;
    virtual bool SaveAll() { return false; }
    // Discards the unsaved changes.
    virtual bool ReloadAll() { return false; }
    virtual bool Close() { return false; }

    virtual bool GetBinary(const char* key, _typebuf<unsigned char>& value);
    // Takes values of 1 to 8 bytes.
    virtual bool GetInteger(const char* key, uint64_t& value);
    virtual bool GetString(const char* key, _guardchar<char>& value);
    // These give 0 where GetInteger fails.
    virtual uint16_t GetU16(const char* key);
    virtual uint32_t GetU32(const char* key);
    virtual uint64_t GetU64(const char* key);

    virtual bool SetBinary(const char* key, const void* data, int64_t size);
    virtual bool SetU16(const char* key, uint16_t value);
    virtual bool SetU32(const char* key, uint32_t value);
    virtual bool SetU64(const char* key, uint64_t value);
    // A length of -1 means up to the terminator.
    virtual bool SetString(const char* key, const char* text, int64_t length = -1);

    virtual bool DeleteKey(const char* /*key*/) { return false; }
    virtual bool Exists(const char* /*key*/) { return false; }
    // In ascending order. The callback may use the store; when it deletes the child that it was given, that ends the
    // enumeration. False when the key is missing or the callback has stopped it.
    virtual bool EnumChildren(const char* /*key*/, EnumCallback /*callback*/, void* /*context*/) { return false; }

    // An empty key is the root; an empty component names nothing.
    virtual Handle FindPath(const char* key, bool create);

    virtual Handle GetRoot() = 0;
    virtual Handle FindChild(const char* name, Handle parent, bool create) = 0;
    virtual bool GetValueSize(Handle node, int64_t& size) = 0;
    virtual bool ReadValue(void* /*buffer*/, int64_t /*size*/, Handle /*node*/) { return false; }
    virtual bool WriteValue(const void* /*data*/, int64_t /*size*/, Handle /*node*/) { return false; }
    // A store in text mode keeps numbers and texts through ReadText and WriteText, and takes no raw bytes.
    virtual bool IsTextMode() = 0;
    virtual bool ReadText(_guardchar<char>& /*text*/, Handle /*node*/) { return false; }
    virtual bool WriteText(const char* /*text*/, int64_t /*length*/, Handle /*node*/) { return false; }

private:
    bool ReadWholeValue(Handle node, _typebuf<unsigned char>& value);
    bool SetInteger(const char* key, uint64_t value, int64_t size, long long shownInText);
};
