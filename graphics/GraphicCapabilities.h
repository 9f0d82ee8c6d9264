#pragma once
#include <initializer_list>

class Class;
class Object;

// What a class of graphic (or of record) can do, where the pages and the model need to know it. Each
// subsystem declares it for its own classes when its library loads, beside their class records, so
// that lower layers ask what a graphic can do instead of testing what its class is called. A subclass
// can do what its superclasses were declared to do.
enum class Capability : unsigned {
    EditsInPlace,   // its tool edits graphics of its kind in place instead of drawing a new one
    CarriesText,    // it shows text the user edits by clicking into it
    JoinsPaths,     // two of it, selected one after the other, join into one path
    IsPointPath,    // a path of points and control points, such as the parts of a clipping group
    GroupsAlone,    // grouped even when it is the only graphic selected
    HoldsGraphics,  // it holds other graphics (groups, text along a path)
    ReachesOutside, // what it draws reaches outside its bounds (lines, arcs, brush strokes)
    ArrowsInside,   // an arrow head it carries stays inside its bounds
    DrawsInsideBox, // it draws inside its box, outline and all
    IsLine,         // a line: thin in one direction by nature
    CarriesEffects, // the effect graphic: an outline, fill, copies, shadow and the rest of its own
    IsTextEffect,   // the text effect graphic: text set along a line, an arc or a circle
    IsPattern,      // a fill pattern
    HoldsPageHtml,  // the record of a page's HTML
    HoldsDocumentHtml, // the holder of a document's web-export settings, made for each document
    NeverTurns,     // it stays upright: a rotation it is given changes nothing
};

class GraphicCapabilities {
public:
    // Declares what the class can do; declaring again adds to it.
    static void declare(const Class& cls, std::initializer_list<Capability> capabilities);

    // Whether the class, or a superclass of it, was declared to do it; false for null.
    static bool can(const Class* cls, Capability capability);
    static bool can(const Object* object, Capability capability);

    // The most general loaded class declared to do it (the one class that plays a part, such as the
    // page's HTML record); null when no loaded class was.
    static const Class* classThat(Capability capability);
};

// Declares what a class can do when its library loads; put it beside QUILLO_DEFINE_CLASS.
#define QUILLO_CAPABILITIES(Name, ...)                                                              \
    static const bool quilloCapabilities_##Name =                                                   \
        (GraphicCapabilities::declare(Name::staticClass(), {__VA_ARGS__}), true);
