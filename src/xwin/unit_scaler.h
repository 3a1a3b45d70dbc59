#pragma once

#include "xwin/geometry.h"

// Says how many device pixels make one logical unit. Windows and canvases without a scaler take the two as equal.
class cUnitScaler
{
public:
    explicit cUnitScaler(double scale) : m_scale(scale) {}
    virtual ~cUnitScaler() = default;

    virtual double GetScale() const { return m_scale; }

private:
    double m_scale;
};

// Converts between logical units and device pixels for a scaler that may be null.
class cUnitConverter
{
public:
    explicit cUnitConverter(const cUnitScaler* scaler) : m_scale(scaler ? scaler->GetScale() : 1) {}

    int ToDevice(int value) const { return Scale(value, m_scale, 0.5); }
    // Canvases cut positions off where they round sizes.
    int ToDeviceTruncated(int value) const { return Scale(value, m_scale, 0); }
    int ToLogical(int value) const { return Scale(value, 1 / m_scale, 0.5); }

    sRect ToDevice(const sRect& r) const
    {
        return {ToDevice(r.x), ToDevice(r.y), ToDevice(r.width), ToDevice(r.height)};
    }
    sSize ToLogical(const sSize& size) const { return {ToLogical(size.width), ToLogical(size.height)}; }
    sRect ToLogical(const sRect& r) const
    {
        return {ToLogical(r.x), ToLogical(r.y), ToLogical(r.width), ToLogical(r.height)};
    }

private:
    static int Scale(int value, double factor, double bias)
    {
        return factor == 1 ? value : static_cast<int>(value * factor + bias);
    }

    double m_scale;
};
