#pragma once
#include <functional>

class GraphicView;

// Told each time a page shows its selection in the inspectors: the animator's panel then shows the
// animation settings of the graphic selected. The animation subsystem sets the observer at start-up.
class SelectionShownHook {
public:
    using Observer = std::function<void(GraphicView& page)>;
    static void set(Observer observer);
    static void tell(GraphicView& page);
};
