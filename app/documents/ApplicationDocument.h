#pragma once
#include "platform/foundation/Ref.h"
#include <QString>

class Class;
class Object;

// What the application asks of a document. Documents implement it beside being their window's
// delegate; the application finds a window's document through the delegate, and asks the delegate's
// windowShouldClose when a document is to be closed.
class ApplicationDocument {
public:
    virtual ~ApplicationDocument() = default;

    // The document's view has changes that are not saved.
    virtual bool isEdited() const = 0;
    // The document has been saved to or read from a file.
    virtual bool hasFile() const = 0;
    // Some page of the document, not only the current one, holds a graphic.
    virtual bool anyPageHasGraphics() const = 0;

    bool hasGraphicsOrFile() const { return hasFile() || anyPageHasGraphics(); }
    // Whether closing (or quitting) must ask to save: the one test that closing the window and the quit
    // review both use, so that an untitled document with graphics only on another page is not lost.
    bool needsSaveQuestion() const { return isEdited() && hasGraphicsOrFile(); }

    // The folder of the document's file; empty when it has none.
    virtual QString directory() const { return {}; }
    // The document's file, its folder joined with its name; empty while it has no name.
    virtual QString filename() const { return {}; }
    // The Save command.
    virtual void save() {}

    // The drawing tool the document's window has selected (null for the selection arrow) and its cursor.
    virtual const Class* currentGraphic() const { return nullptr; }
    virtual Ref<Object> currentToolCursor() const { return {}; }
    // Drops the drawing tool: the selection arrow is selected again.
    virtual void selectArrowTool() {}
    // Shows the tool of the text being edited (the tool cell with the tag) without ending that edit.
    virtual void selectEditTool(int) {}
    // Sets the cursor anew after the tool or the modifier state changed.
    virtual void resetCursor() {}

    // Whether text is being edited in the document's view.
    virtual bool isEditingText() const { return false; }
    // The zoom of the document's view, 1 at 100 %; 0 when it has no view yet.
    virtual float viewZoom() const { return 1; }
    // The layer new graphics of the view go to.
    virtual int currentLayerNumber() const { return 0; }

    // The preferences changed the length unit (a RulerUnits code) or switched graphic caching.
    virtual void updateUnits(int) {}
    virtual void updateUseCache(bool) {}
};
