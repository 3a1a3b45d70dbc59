#pragma once

#include "picture/formats/jpeg2000/jpeg2000_codec.h"

// Makes pixels of a decoded image's components, according to its colour space. The image must outlive it.
class cJpeg2000Colours
{
public:
    cJpeg2000Colours(const opj_image_t& image, eJpeg2000Form form);

    bool IsSupported() const { return m_toPixel != nullptr; }
    // Rows count from the top.
    void ConvertRow(uint32_t row, std::span<uint32_t> pixels) const;

private:
    // One for each component, from 0 to its maximum.
    using Samples = std::array<int64_t, 4>;
    using Conversion = uint32_t (cJpeg2000Colours::*)(const Samples&) const;

    struct sLabAxis {
        double range;
        double offset;
    };

    Conversion ChooseConversion(eJpeg2000Form form);
    bool ReadLabAxes();

    int Precision(int component) const { return static_cast<int>(m_components[component].prec); }
    int64_t Maximum(int component) const { return (int64_t{1} << Precision(component)) - 1; }
    int64_t Middle(int component) const { return int64_t{1} << (Precision(component) - 1); }
    unsigned ToByte(const Samples& samples, int component) const;
    unsigned Alpha(const Samples& samples) const;

    uint32_t FromGrey(const Samples& samples) const;
    uint32_t FromRgb(const Samples& samples) const;
    uint32_t FromYCbCr(const Samples& samples) const;
    uint32_t FromCmyk(const Samples& samples) const;
    uint32_t FromLab(const Samples& samples) const;

    const opj_image_t& m_image;
    const std::span<const opj_image_comp_t> m_components;
    std::array<sLabAxis, 3> m_labAxes{};
    Conversion m_toPixel = nullptr;
};
