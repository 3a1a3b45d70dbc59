#include "app/wizard/wizard_look.h"

#include "picture/formats/png/png.h"
#include "raster/picture_map.h"
#include "system/io/buf_wrapper_io.h"

std::span<const unsigned char> WizardPictureFile();
// 0xAARRGGBB, bottom row first; the steps one after the other.
std::span<const unsigned char> WizardStepPixels();
std::span<const unsigned char> WizardFolderPixels();

namespace {

constexpr sSize kStepSize{16, 14};
constexpr sSize kFolderSize{29, 22};
constexpr int kSteps[] = {1, 2, 3, 4, 5, 6, 7, kStepPassed, kStepCurrent};

const unsigned int* Words(std::span<const unsigned char> bytes)
{
    return reinterpret_cast<const unsigned int*>(bytes.data());
}

} // namespace

const cPicture* GetWizardPicture()
{
    static cPicture picture;
    static const bool decoded = [] {
        cBufWrapperIO file(WizardPictureFile());
        cPictPNG png;
        return png.Load(&file) && picture.SetPixels(png.Pixels(), png.Width(), png.Height(), true);
    }();
    return decoded ? &picture : nullptr;
}

const cPicture* GetStepPicture(int step)
{
    static cPictureMap pictures;
    if (!pictures.GetPicture(kSteps[0])) {
        const unsigned int* pixels = Words(WizardStepPixels());
        for (const int id : kSteps) {
            pictures.SetPixels(id, pixels, kStepSize.width, kStepSize.height, true);
            pixels += kStepSize.width * kStepSize.height;
        }
    }
    return pictures.GetPicture(step);
}

const cPicture* GetFolderPicture()
{
    static cPicture picture;
    static const bool built =
        picture.SetPixels(Words(WizardFolderPixels()), kFolderSize.width, kFolderSize.height, true);
    return built ? &picture : nullptr;
}
