#include "picture/properties/file_object_props.h"

#include "picture/picture_factory.h"
#include "picture/properties/simple_image_props.h"
#include "picture/properties/win_exe_props.h"
#include "system/io/file_io_target.h"

int FilePropValueType(int id)
{
    constexpr eFileValueType kTypes[kFilePropCount] = {
        kFileValueInt,    kFileValueInt,    kFileValueInt,    kFileValuePicture, kFileValueInt,    kFileValueInt,
        kFileValueString, kFileValueString, kFileValueString, kFileValueString,  kFileValueString, kFileValueString,
        kFileValueStamp,  kFileValueStamp,  kFileValueString, kFileValueString,  kFileValueInt,    kFileValueDouble,
        kFileValueDouble, kFileValueDouble, kFileValueInt,    kFileValueInt};
    return id >= 0 && id < kFilePropCount ? kTypes[id] : kFileValueNone;
}

void cFileObjectProps::Clear()
{
    m_box = kNoLimit;
    m_values = {};
}

sPictSize cFileObjectProps::ThumbnailBox() const
{
    return {m_box.width < 0 ? INT32_MAX : m_box.width, m_box.height < 0 ? INT32_MAX : m_box.height};
}

bool cFileObjectProps::HasProp(int id) const
{
    return FilePropValueType(id) != kFileValueNone && m_values[id].index() != kFileValueNone;
}

const char* cFileObjectProps::StringProp(int id)
{
    const auto* value = Find<_guardchar<char>>(id);
    return value ? value->text : nullptr;
}

cPictDummy* cFileObjectProps::PictureProp(int id)
{
    const auto* value = Find<std::unique_ptr<cPictDummy>>(id);
    return value ? value->get() : nullptr;
}

bool cFileObjectProps::Store(int id, Value value)
{
    if (static_cast<int>(value.index()) != FilePropValueType(id))
        return false;
    m_values[id] = std::move(value);
    return true;
}

bool cFileObjectProps::SetStringPropN(int id, const char* text, int64_t length)
{
    _guardchar<char> value;
    if (length < 0)
        value.Assign(text);
    else
        value.AssignN(text, length);
    return Store(id, std::move(value));
}

bool cFileObjectProps::SetPictureProp(int id, cPictBase* picture)
{
    if (!picture || !Store(id, std::make_unique<cPictDummy>()))
        return false;
    picture->MoveImageTo(*PictureProp(id));
    return true;
}

std::unique_ptr<cFileObjectProps> CreateFileObjectProps(cFileIOTarget* stream)
{
    if (!stream)
        return nullptr;
    sPictInfo info;
    if (auto decoder = CreatePictureDecoder(*stream, &info))
        return std::make_unique<cSimpleImageProps>(std::move(decoder));
    if (IsWinExeWithResources(stream))
        return std::make_unique<cWinExeProps>();
    return nullptr;
}

bool ReadFileThumbnail(cFileIOTarget* stream, int side, cPictBase& thumbnail)
{
    const auto properties = CreateFileObjectProps(stream);
    if (!properties)
        return false;
    properties->SetThumbnailBox(side, side);
    if (!stream->Seek(0) || !properties->Read(stream, true))
        return false;
    cPictDummy* const made = properties->PictureProp(kFilePropThumbnail);
    if (!made || !made->Pixels())
        return false;
    made->MoveImageTo(thumbnail);
    return true;
}
