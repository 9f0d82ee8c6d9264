#pragma once
#include "platform/foundation/Geometry.h"
#include "platform/foundation/Ref.h"
#include <QString>

class Graphic;
class TextGraphic;
struct ParagraphStyleEdit;
class Object;
class View;

// What editing a text in place asks of the page it is on and of the undo records, which belong to the
// canvas; CanvasInstall sets its implementation at start-up. Until then nothing is recorded
// and the page is left as it is.
class TextEditingServices {
public:
    // The kinds of text edited in place, as the edit records keep them.
    enum { RichTextEdit = 0, TextEffectEdit = 1 };

    virtual ~TextEditingServices() = default;

    // Makes and starts the record of the start or of the end of an edit on the page; the caller ends
    // it with endRecord once the editor is set up or taken down.
    virtual Ref<Object> startEditingRecord(Graphic* graphic, int type, View* page) = 0;
    virtual Ref<Object> endEditingRecord(Graphic* graphic, int type, View* page) = 0;
    virtual void endRecord(Object* record) = 0;
    // Suspends and resumes the recording of the document the page belongs to.
    virtual void disableChanges(View* page) = 0;
    virtual void enableChanges(View* page) = 0;
    // Deselects the page's selected graphics, redrawing each where it stands.
    virtual void deselectAll(View* page) = 0;
    virtual void removeGraphic(View* page, Graphic* graphic) = 0;
    // Makes the graphic the page's only selected one without drawing it.
    virtual void selectGraphic(View* page, Graphic* graphic) = 0;
    // Shows the page's selection in the inspector.
    virtual void updateInspector(View* page) = 0;
    // Records a change made on the ruler of the text being edited as an undo step of its own.
    virtual void recordParagraphStyleEdit(TextGraphic*, View* /*page*/, const QString& /*name*/, const ParagraphStyleEdit&) {}

    // The internal failure "Fault in <graphic>: Code <code>" of the editing consistency checks.
    [[noreturn]] static void raiseFault(const QString& graphic, int code);
    // Code 2 when the editor is not in the edit view, code 3 when the edit view is not on the page.
    static void checkEditorPlacement(const View* editor, const View* editView, const View* page, const QString& graphic);
    // Draws a rectangle of the edit view again from the page under it, and flushes the window.
    static void redrawFromPage(View* page, View* editView, NSRect rect);

    static TextEditingServices& shared();
    // Sets the implementation (not owned); null restores the one that does nothing.
    static void setShared(TextEditingServices* services);
};
