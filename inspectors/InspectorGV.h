#pragma once
#include "inspectors/Inspector.h"
#include <QList>

// The base of the program's inspectors: loading from the page view's selection, after undo, and the
// anti-alias switch several inspectors share.
class InspectorGV : public Inspector {
    QUILLO_CLASS(InspectorGV)
public:
    // Shows the values of the view's selected graphic when there is one; sent each time the inspector
    // is placed in a bay.
    virtual void loadInspector(const QList<Graphic*>& selection, GraphicView* view);
    // Shows the graphic's values after undo and redo, unless it is null.
    virtual void loadGraphic(Graphic* graphic, GraphicView* view);
    // Subclasses that load from a list override it; this one only says it was not.
    virtual void loadView(GraphicView* view, const QList<Graphic*>& selection);
    InspectorGV* loadView(GraphicView*) { return this; }
    // The action of the colour wells of subclasses.
    virtual void loadValueOf(Object*) {}
    virtual void resetDefaults() {}
    // The top-copy controls of the outline and fill inspectors, which follow the fill and multiple
    // switches.
    virtual void hideShowFillTop(bool) {}
    virtual void hideShowTopOnly(bool) {}
    // One undoable "Anti-Alias" change of the selection to the sender's state.
    void changeUseOfOverSample(Object* sender);
};
