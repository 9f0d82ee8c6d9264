#pragma once
#include "canvas/undo/GraphicsChange.h"

// A graphics change whose details record, undo and redo everything. A record of this kind, the last one
// done, absorbs a new record of its class on the same selection when subsumeIdenticalChange agrees.
class SimpleGraphicsChange : public GraphicsChange {
    QUILLO_CLASS(SimpleGraphicsChange)
public:
    using GraphicsChange::GraphicsChange;

    void saveBeforeChange() override;
    bool subsumeChange(Change* change) override;
    void undoDetails() override;
    void redoDetails() override;
    // Merges a new record of the same class on the same graphics into this one; base NO.
    virtual bool subsumeIdenticalChange(Change*) { return false; }
};
