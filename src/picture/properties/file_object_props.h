#pragma once

#include "base/guardchar.h"
#include "base/text/date_time.h"
#include "picture/picture_base.h"
#include "picture/properties/file_types.h"

#include <array>
#include <memory>
#include <variant>

// The ids that readers set. The others below kFilePropCount have a value type too, but no meaning yet.
enum eFileProp {
    kFilePropWidth = 0,
    kFilePropHeight = 1,
    kFilePropFrameCount = 2,
    kFilePropThumbnail = 3,
    kFilePropProductName = 6,
    kFilePropDescription = 7,
    kFilePropCompany = 8,
    kFilePropCopyright = 9,
    kFilePropVersion = 11,
    kFilePropBuildTime = 13,
    kFilePropCount = 22
};

enum eFileValueType {
    kFileValueNone,
    kFileValueInt,
    kFileValueString,
    kFileValueDouble,
    kFileValuePicture,
    kFileValueStamp
};

int FilePropValueType(int id);

// Describes one file for display: its type, values read from it and a small picture. One thread uses it at a time.
class cFileObjectProps
{
public:
    virtual ~cFileObjectProps() = default;

    virtual int FileType() const = 0;
    // The stream stands at its start. A thumbnail that can't be made is simply absent.
    virtual bool Read(cFileIOTarget* stream, bool thumbnailWanted) = 0;
    // Forgets the values and the thumbnail box.
    void Clear();

    // A negative side is no limit; a side of 0 asks for no picture.
    void SetThumbnailBox(int width, int height) { m_box = {width, height}; }

    const char* Extension() const { return FileTypeExtension(FileType()); }
    const char* MimeType() const { return FileTypeMimeType(FileType()); }
    const char* Description() const { return FileTypeDescription(FileType()); }
    int Category() const { return FileTypeCategory(FileType()); }

    // Null when the id holds no such value.
    bool HasProp(int id) const;
    const int32_t* IntProp(int id) { return Find<int32_t>(id); }
    const double* DoubleProp(int id) { return Find<double>(id); }
    const sDateTime* StampProp(int id) { return Find<sDateTime>(id); }
    const char* StringProp(int id);
    cPictDummy* PictureProp(int id);

    // False, with nothing stored, for an id of another value type.
    bool SetIntProp(int id, int32_t value) { return Store(id, value); }
    bool SetDoubleProp(int id, double value) { return Store(id, value); }
    bool SetStampProp(int id, const sDateTime& stamp) { return Store(id, stamp); }
    bool SetStringProp(int id, const char* text) { return SetStringPropN(id, text, -1); }
    bool SetStringPropN(int id, const char* text, int64_t length);
    // Moves the picture's image into this object.
    bool SetPictureProp(int id, cPictBase* picture);

protected:
    // The thumbnail box, with the largest size in place of "no limit". It is empty when no picture is wanted.
    sPictSize ThumbnailBox() const;

private:
    static constexpr sPictSize kNoLimit{-1, -1};
    // In the order of eFileValueType.
    using Value =
        std::variant<std::monostate, int32_t, _guardchar<char>, double, std::unique_ptr<cPictDummy>, sDateTime>;

    template <typename T>
    T* Find(int id)
    {
        return HasProp(id) ? std::get_if<T>(&m_values[id]) : nullptr;
    }
    bool Store(int id, Value value);

    sPictSize m_box = kNoLimit;
    std::array<Value, kFilePropCount> m_values;
};

// For a picture or a Windows executable; null for any other stream.
std::unique_ptr<cFileObjectProps> CreateFileObjectProps(cFileIOTarget* stream);

// The thumbnail that the stream's properties give within a square of `side`, moved into `thumbnail`: false for a
// stream that is neither a picture nor a Windows executable, or whose thumbnail can't be made.
bool ReadFileThumbnail(cFileIOTarget* stream, int side, cPictBase& thumbnail);
