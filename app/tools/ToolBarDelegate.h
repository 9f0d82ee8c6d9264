#pragma once

class ToolMatrix;

// What a tool strip tells the delegate of its window (the document) when the user picks a tool.
class ToolBarDelegate {
public:
    virtual ~ToolBarDelegate() = default;
    // The tools matrix with the chosen cell selected, or null for the selection arrow. The tool is the
    // drawing class named by the selected cell's image (ToolBar::drawingClassForCell).
    virtual void setCurrentGraphic(ToolMatrix* tools) = 0;
};
