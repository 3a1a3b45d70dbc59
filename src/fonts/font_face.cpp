/*
 * Loads a scanned face from its file when it is first needed, and picks the face of a family that
 * serves a requested style.
 */
#include "fonts/font_face.h"

#include "system/io/file_io.h"
#include "system/threads/cancellation.h"

bool sFontFace::EnsureLoaded()
{
    if (provider->IsLoaded() || path.IsEmpty())
        return provider->IsLoaded();

    // A cancellation in the middle would leave a half-read face that passes for a loaded one.
    const cNoCancellation noCancellation;
    // Moving the path out uses up the one try: later calls find it empty and return above.
    const _guardchar<char> onlyTry = std::move(path);
    try {
        auto opened = std::make_unique<cFileIO>();
        if (opened->Open(onlyTry.Text(), kFileRead) && provider->Load(opened.get(), false, faceIndex))
            file = std::move(opened);
    } catch (...) {
        provider->Unload();
    }
    return provider->IsLoaded();
}

sFontFamily::sChoice sFontFamily::Choose(bool bold, bool italic)
{
    // Weight goes before slant: a bold italic request tries bold italic, bold, italic, then
    // regular. A regular request accepts only the regular face.
    for (const bool tryBold : {bold, false})
        for (const bool tryItalic : {italic, false})
            if (sFontFace& face = Style(tryBold, tryItalic); face.provider)
                return {&face, italic && !tryItalic};
    return {};
}
