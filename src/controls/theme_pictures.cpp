#include "controls/theme_pictures.h"

#include "base/never_destroyed.h"

const cPictureMap& ThemePictures()
{
    static _neverdestroyed<cPictureMap> pictures;
    if (pictures->IsEmpty())
        for (int index = 0; index < kThemeImageCount; ++index)
            pictures->SetPicture(index, ThemeImage(index));
    return *pictures;
}
