#pragma once
#include "platform/foundation/Geometry.h"
#include "platform/foundation/Ref.h"
#include <QList>

class Graphic;

// Kind tests the pages make on graphics of other subsystems, by class name through the class registry:
// a class that is not loaded has no members. Subclasses count as their class.
class GraphicKinds {
public:
    static bool isKindNamed(const Graphic* graphic, const char* className);
    // Whether the list is not empty and every graphic in it is of the named class or a subclass.
    static bool listAllFactory(const QList<Ref<Graphic>>& graphics, const char* className);

    static bool isGroup(const Graphic* graphic) { return isKindNamed(graphic, "Group"); }
    // A group or a path text: graphics that hold other graphics.
    static bool isGroupLike(const Graphic* graphic);
    static bool isImage(const Graphic* graphic) { return isKindNamed(graphic, "Image"); }
    // Whether a bounding box that is to be tight still needs the graphic's extended bounds (lines,
    // arcs, brush strokes, framed text and graphics with arrow heads).
    static bool needsExtendedBounds(const Graphic* graphic);

    // The components of a group, front first; empty for any other graphic.
    static QList<Graphic*> components(const Graphic* graphic);
    // The box a bounding box takes for the graphic: its bounds, or the outer bounds of a rotated group.
    static NSRect boxBounds(const Graphic& graphic);
    // The box with the part of the graphic's outline that lies outside it: an outline is stroked on the
    // shape's edge, so half its width (half a pixel for a hairline) reaches out. Groups, texts, text
    // effects and images draw inside their box.
    static NSRect strokedBoxBounds(const Graphic& graphic);
};
