#pragma once

#include "raster/picture_map.h"
#include "toolkit/theme.h"

// All the theme's images under their own indexes, as the image list of a tool bar or a menu. For the GUI thread.
const cPictureMap& ThemePictures();
