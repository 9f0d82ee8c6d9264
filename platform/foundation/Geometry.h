/*
 * Small value types for geometry and the inline functions that build, measure, test and combine
 * them. A rectangle is kept as an origin and a size, and its far edges are computed on demand.
 * Union, intersection and rounding turn their input into edges, work on those, and turn the result
 * back into origin and size. What counts as empty is decided by NSIsEmptyRect, which union,
 * containment and rounding consult before they trust the edges.
 */
#pragma once
#include <algorithm>
#include <cmath>

// Points, sizes and rectangles in float points, y up, as the original platform kept them.
struct NSPoint {
    float x = 0, y = 0;
    friend bool operator==(const NSPoint&, const NSPoint&) = default;
};

struct NSSize {
    float width = 0, height = 0;
    friend bool operator==(const NSSize&, const NSSize&) = default;
};

struct NSRect {
    NSPoint origin;
    NSSize size;
    friend bool operator==(const NSRect&, const NSRect&) = default;
};

inline NSPoint NSMakePoint(float x, float y) { return {x, y}; }
inline NSSize NSMakeSize(float w, float h) { return {w, h}; }
inline NSRect NSMakeRect(float x, float y, float w, float h) { return {{x, y}, {w, h}}; }

inline float NSMinX(const NSRect& r) { return r.origin.x; }
inline float NSMinY(const NSRect& r) { return r.origin.y; }
inline float NSMaxX(const NSRect& r) { return r.origin.x + r.size.width; }
inline float NSMaxY(const NSRect& r) { return r.origin.y + r.size.height; }
inline float NSMidX(const NSRect& r) { return r.origin.x + r.size.width / 2; }
inline float NSMidY(const NSRect& r) { return r.origin.y + r.size.height / 2; }
inline float NSWidth(const NSRect& r) { return r.size.width; }
inline float NSHeight(const NSRect& r) { return r.size.height; }
// Written as a negated "both positive", so a zero, negative or NaN width or height counts as
// empty.
inline bool NSIsEmptyRect(const NSRect& r) { return !(r.size.width > 0 && r.size.height > 0); }
// Exact comparison field by field: two empty rectangles with different origins are not equal.
inline bool NSEqualRects(const NSRect& a, const NSRect& b) { return a == b; }
inline bool NSEqualPoints(const NSPoint& a, const NSPoint& b) { return a == b; }

inline bool NSPointInRect(NSPoint p, const NSRect& r)
{
    // The minimum edges belong to the rectangle and the maximum edges do not, so a point on the
    // border of two adjoining rectangles lies in one only: with x from 0 to 10, 0 is inside and 10
    // is outside.
    return p.x >= NSMinX(r) && p.x < NSMaxX(r) && p.y >= NSMinY(r) && p.y < NSMaxY(r);
}

inline NSRect NSUnionRect(const NSRect& a, const NSRect& b)
{
    // An empty rectangle adds nothing, wherever its origin lies; otherwise a zero rectangle would
    // stretch the union to (0, 0).
    if (NSIsEmptyRect(a)) return NSIsEmptyRect(b) ? NSRect{} : b;
    if (NSIsEmptyRect(b)) return a;
    float x0 = std::min(NSMinX(a), NSMinX(b)), y0 = std::min(NSMinY(a), NSMinY(b));
    float x1 = std::max(NSMaxX(a), NSMaxX(b)), y1 = std::max(NSMaxY(a), NSMaxY(b));
    return NSMakeRect(x0, y0, x1 - x0, y1 - y0);
}

inline NSRect NSIntersectionRect(const NSRect& a, const NSRect& b)
{
    float x0 = std::max(NSMinX(a), NSMinX(b)), y0 = std::max(NSMinY(a), NSMinY(b));
    float x1 = std::min(NSMaxX(a), NSMaxX(b)), y1 = std::min(NSMaxY(a), NSMaxY(b));
    // Rectangles that only touch share no area: spans 0 to 10 and 10 to 20 give x0 = x1 = 10,
    // hence the zero rectangle.
    if (x1 <= x0 || y1 <= y0) return NSRect{};
    return NSMakeRect(x0, y0, x1 - x0, y1 - y0);
}

inline bool NSIntersectsRect(const NSRect& a, const NSRect& b) { return !NSIsEmptyRect(NSIntersectionRect(a, b)); }

inline bool NSContainsRect(const NSRect& outer, const NSRect& inner)
{
    // An empty inner rectangle is contained in nothing; shared edges are allowed, so a non-empty
    // rectangle contains itself.
    return !NSIsEmptyRect(inner) && NSMinX(inner) >= NSMinX(outer) && NSMinY(inner) >= NSMinY(outer)
        && NSMaxX(inner) <= NSMaxX(outer) && NSMaxY(inner) <= NSMaxY(outer);
}

inline NSRect NSInsetRect(const NSRect& r, float dx, float dy)
{
    // Each side moves, so the size shrinks by twice the inset: width 10 with dx 2 becomes 6.
    // Negative insets grow the rectangle, and too large ones leave a negative size, which counts
    // as empty.
    return NSMakeRect(r.origin.x + dx, r.origin.y + dy, r.size.width - 2 * dx, r.size.height - 2 * dy);
}

inline NSRect NSOffsetRect(const NSRect& r, float dx, float dy)
{
    return NSMakeRect(r.origin.x + dx, r.origin.y + dy, r.size.width, r.size.height);
}

// The smallest rectangle of whole numbers that holds r.
inline NSRect NSIntegralRect(const NSRect& r)
{
    if (NSIsEmptyRect(r)) return NSRect{};
    // The edges are rounded outwards, not the size: x 0.6 with width 1 spans 0.6 to 1.6 and
    // becomes 0 to 2, width 2.
    float x0 = std::floor(NSMinX(r)), y0 = std::floor(NSMinY(r));
    float x1 = std::ceil(NSMaxX(r)), y1 = std::ceil(NSMaxY(r));
    return NSMakeRect(x0, y0, x1 - x0, y1 - y0);
}
