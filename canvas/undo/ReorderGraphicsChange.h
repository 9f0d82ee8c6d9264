#pragma once
#include "canvas/undo/GraphicsChange.h"

// Moving the selection within the page's list. Each graphic's index is recorded at start; undo puts
// every graphic back at its index. The kinds differ in their redo.
class ReorderGraphicsChange : public GraphicsChange {
    QUILLO_CLASS(ReorderGraphicsChange)
public:
    explicit ReorderGraphicsChange(GraphicView* view) : GraphicsChange(view) {}

    const Class* changeDetailClass() const override;
    void saveBeforeChange() override;
    void undoDetails() override;
};
