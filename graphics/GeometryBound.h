#pragma once
#include "platform/foundation/Geometry.h"
#include "platform/foundation/Ref.h"
#include <QList>
#include <cmath>

class AttributeValue;
class Graphic;
class QString;

// The one bound on where a graphic may lie, in points: every edge of the box a document stores for a
// graphic lies between -MaxCoordinate and MaxCoordinate, and so does every point drawn inside it. The
// fields and moves that edit geometry refuse a change that would carry a graphic past it, and the reader
// leaves out a stored graphic past it, so what the program writes it reads. Room for any page many times
// over (about 350 metres), and still whole device pixels at the largest zoom.
class GeometryBound {
public:
    static constexpr float MaxCoordinate = 1.0e6f;
    // The widest line or outline a field sets, in points: wider strokes cover any page whole.
    static constexpr float MaxLineWidth = 1000;

    static bool holds(float value) { return std::isfinite(value) && std::fabs(value) <= MaxCoordinate; }
    static bool holds(NSPoint point) { return holds(point.x) && holds(point.y); }
    static bool holds(const NSRect& box)
    {
        return holds(box.origin) && holds(box.origin.x + box.size.width) && holds(box.origin.y + box.size.height);
    }
    // Whether every graphic still lies within the bound once moved by the offset.
    static bool holdsMoved(const QList<Ref<Graphic>>& graphics, NSPoint offset);
    // Whether every graphic would still lie within the bound after the attribute message: tried on a
    // copy of each, since a graphic's box may follow from more than the value (an effect's rings and
    // copies, a text's lines). A graphic that cannot be copied is not held back.
    static bool holdsAfter(const QList<Ref<Graphic>>& graphics, const QString& setter, const AttributeValue& value);
};
