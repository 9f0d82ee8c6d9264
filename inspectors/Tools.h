#pragma once
#include "platform/appkit/interface/InterfaceOwner.h"

class Class;
class Panel;
class ToolMatrix;

// The tools palette: a small panel of the drawing tools of the tool bar's interface table, the arrow
// first. A chosen tool becomes the current tool of the main document, as its own strip would make it.
class Tools : public InterfaceOwner {
    QUILLO_CLASS(Tools)
public:
    static constexpr int Columns = 2;
    static constexpr float Margin = 4;

    Tools();
    // The shared palette, loaded on first use; null when its interface file does not load.
    static Tools* create();

    bool loadNib();
    // Selects the arrow, and makes the panel float unless DontFloatPanels is set.
    void doStuff();
    Panel* window() const { return toolsPanel_.get(); }
    ToolMatrix* tools() const { return tools_.get(); }

    void setCurrentGraphic(ToolMatrix* sender);
    const Class* currentGraphic() const;
    void editParaText(Object* sender = nullptr);
    void editMetaText(Object* sender = nullptr);
    void select(Object* sender = nullptr);
    void moveToWindow(Object*) {}

private:
    void fillTools();
    void chooseTag(int tag);

    Ref<Panel> toolsPanel_;
    Ref<ToolMatrix> tools_;
};
