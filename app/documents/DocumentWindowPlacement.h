#pragma once
#include "platform/foundation/Geometry.h"
#include "platform/foundation/Object.h"

class GraphicViewVorlanDesign;
class View;
class Window;

class DocumentVorlanDesign;

// How a document's window is made, placed on the screen (cascaded, kept on it with a band free for
// the panels) and fitted to its page and scrollers when the page or the window changes size.
class DocumentWindowPlacement {
public:
    explicit DocumentWindowPlacement(DocumentVorlanDesign& document) : document_(document) {}
    void initThings();
    Window* createWindowForView(GraphicViewVorlanDesign* page, const NSRect* rect);
    NSSize resetScrollersAndGetSize();
    void resetScrollers();
    void resetScrollersAfterResize();
    // The scrollers follow the page, and the window keeps the size it has (a person's size after a
    // new paper size or a revert).
    void resetScrollersKeepingWindowSize();
    void sizeWindow(Window* window, float width, float height);
    NSSize windowWillResizeToSize(Window* window, NSSize proposed);
    Ref<View> makeScrollView(NSRect frame);
    // How many windows the next one is cascaded by from the top right corner of the screen.
    static int& cascadeStep();

private:
    DocumentVorlanDesign& document_;
};
