#pragma once
#include "platform/foundation/Geometry.h"

// Transforms shared by graphics, groups and images: shear, scale, rotation (degrees) and flips about a
// pivot, then a translation. Points are (x, y) float pairs; a null pivot coordinate means the middle of
// the points' bounding box; the neutral shear is (0, 1).
namespace Transform {

void transformPoints(float* points, int count, float sx, float sy, float angle, float tx, float ty, float kx = 0,
                     float ky = 1, const float* px = nullptr, const float* py = nullptr, bool useSkew = true,
                     bool flipH = false, bool flipV = false);
// The same steps in reverse order. It inverts nothing itself: to undo a forward transform pass the
// reciprocal scales, the negated angle, translation and pivot, and the reciprocal of ky.
void invTransformPoints(float* points, int count, float sx, float sy, float angle, float tx, float ty, float kx = 0,
                        float ky = 1, const float* px = nullptr, const float* py = nullptr, bool useSkew = true,
                        bool flipH = false, bool flipV = false);
// The bounding box of the rectangle's four corners transformed (a null pivot is the centre).
void transformRect(NSRect* rect, float sx, float sy, float angle, float tx, float ty, float kx = 0, float ky = 1,
                   const float* px = nullptr, const float* py = nullptr, bool useSkew = true, bool flipH = false,
                   bool flipV = false);
// The same transform as a PostScript matrix; here a null pivot counts as 0.
void getConcatMatrix(float matrix[6], float sx, float sy, float angle, float tx, float ty, float kx = 0, float ky = 1,
                     const float* px = nullptr, const float* py = nullptr, bool useSkew = true, bool flipH = false,
                     bool flipV = false);
bool isIdentityMatrix(const float matrix[6]);
// The bounding box of the rectangle sheared by (kx, ky) about its origin.
void getSkewedRectOf(const NSRect& source, NSRect* destination, float kx, float ky);

}
