#include "app/look/skin.h"

#include "app/look/colours.h"
#include "toolkit/theme.h"

void InstallAppSkin()
{
    sThemeDescriptor skin = BuiltInThemeDescriptor();
    for (const int colour : {kColourPanel, kColourFormTitle, kColourFormSide, kColourFormBottom})
        skin.colours[colour] = kWhite;
    skin.colours[kColourMessageTitle] = kFormText;
    // Without its images a form's frame is filled with those colours.
    for (int image = kImageTitleLeft; image <= kImageBottomRight; ++image)
        skin.images[image] = {};
    SetTheme(&skin);
}
