#pragma once

#include "raster/geometry.h"

// Maps (x, y) to (a x + c y + e, b x + d y + f). A new matrix is the identity.
struct sAffineMatrix {
    float a = 1;
    float b = 0;
    float c = 0;
    float d = 1;
    float e = 0;
    float f = 0;

    bool operator==(const sAffineMatrix&) const = default;
};

// m becomes the matrix that applies m first and then n.
void MultiplyMatrix(sAffineMatrix& m, const sAffineMatrix& n);
// m becomes the matrix that applies n first and then m.
void PreMultiplyMatrix(sAffineMatrix& m, const sAffineMatrix& n);

void TransformPoint(const sAffineMatrix& m, float& x, float& y);
// Leaves the point as it is when m is singular.
void InverseTransformPoint(const sAffineMatrix& m, float& x, float& y);
// Gives false and the identity when m is singular.
bool InvertMatrix(const sAffineMatrix& m, sAffineMatrix& out);
// The smallest upright rectangle that holds the mapped corners of rect.
void TransformedBounds(const sFloatRect& rect, const sAffineMatrix& m, sFloatRect& out);

bool IsFinite(const sAffineMatrix& m);
