#pragma once
#include "platform/foundation/Geometry.h"
#include <functional>

class GraphicView;

// What the product page draws after its own additional graphics (background image and guides) and
// before its border and graphics: the animator's frame box. The animation subsystem sets the drawer at
// start-up; until then, and after it is cleared, nothing more is drawn.
class AdditionalGraphicsHook {
public:
    using Drawer = std::function<void(GraphicView& page, const NSRect& rect)>;
    static void set(Drawer drawer);
    static void draw(GraphicView& page, const NSRect& rect);
};
