#pragma once
#include "platform/foundation/Geometry.h"

class ToolMatrix;
class View;
class Window;

class DocumentGravix;

// The product's document window: its size with the tool bar strip, the strip shown and hidden, the
// drawing tool chosen in it, and the settings the preferences push to every page.
class DocumentWindowTools {
public:
    explicit DocumentWindowTools(DocumentGravix& document) : document_(document) {}
    NSSize resetScrollersAndGetSize();
    void moveTools();
    void windowDidBecomeKey();
    void addToolsInWindow(Window* window, View* scrollView);
    void showTheTools(bool show);
    void showOrHideTools();
    void setCurrentGraphic(ToolMatrix* matrix);
    void selectEditTool(int tag);
    void updateUseCache(bool flag);
    void updateUnits(int units);

private:
    DocumentGravix& document_;
};
