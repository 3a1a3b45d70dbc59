#pragma once

#include "base/str_key.h"
#include "fonts/font_face.h"

#include <span>

inline constexpr char kBuiltInFaceName[] = "vazod::uni";
inline constexpr char kBuiltInSymbolFaceName[] = "vazod::zd";

// The faces that the program can draw with, by family and style, and the source of all font objects. Family names are
// matched whatever their ASCII case. The first face filed for a style stays. Any thread may use it.
class cFontRegistry
{
public:
    // The program's registry. It is never destroyed: jobs may still hold its font objects at exit.
    static cFontRegistry& Global();

    // Files the faces of the folder's fonts without loading them. False when the folder can't be listed.
    bool ScanDirectory(const char* folder, bool recurse);
    // Files a loaded provider with the target that it reads from.
    bool RegisterFace(std::unique_ptr<cGlyphDataProvider> provider, const char* name, bool bold, bool italic,
                      std::unique_ptr<cFileIOTarget> file);
    // Both give true when the family is there already.
    bool RegisterBuiltInFace();
    bool RegisterBuiltInSymbolFace();
    // Inflates, loads and files a font. The provider belongs to the registry.
    cGlyphDataProvider* RegisterPackedFace(std::span<const unsigned char> packed, uint32_t unpackedSize,
                                           const char* name, bool bold);
    // Ends the life of all font objects.
    void Clear();

    bool HasFace(const char* name);
    bool HasStyle(const char* name, bool bold, bool italic);
    // The lower-cased name of the first family, or the first after the one named, whose face in this very style covers
    // the ranges. False when nothing is needed, and when `after` is no family.
    bool FindFaceCovering(const sUnicodeRanges& needed, _guardchar<char>& name, const char* after, bool bold,
                          bool italic);

    // The shared object, which the registry owns. Sizes are in pixels, and are told apart to a twentieth. Null for a
    // size that is not positive and finite, and when no face of the family can serve the style.
    cCnvFontObject* GetFontObject(const char* name, bool bold, bool italic, bool underline, float horizontalSize,
                                  float verticalSize);
    cCnvFontObject* GetFontObject(const unsigned short* name, bool bold, bool italic, bool underline,
                                  float horizontalSize, float verticalSize);
    // The same for an object of the caller's own.
    std::unique_ptr<cCnvFontObject> CreateFontObject(const char* name, bool bold, bool italic, bool underline,
                                                     float horizontalSize, float verticalSize);
    std::unique_ptr<cCnvFontObject> CreateFontObject(const unsigned short* name, bool bold, bool italic, bool underline,
                                                     float horizontalSize, float verticalSize);

private:
    class cFolderScan;

    static cStrKey MakeFamilyKey(const char* name);
    sFontFamily* FindFamily(const char* name);
    // Adds the family where it is new. Null when the style is taken.
    sFontFace* VacantStyle(const char* name, bool bold, bool italic);

    cCriticalSection m_lock;
    _ordtree<cStrKey, sFontFamily> m_families{2048};
};
