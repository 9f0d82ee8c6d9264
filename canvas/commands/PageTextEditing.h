#pragma once
#include "graphics/text/TextEditingServices.h"

// The page's side of editing a text in place, which the graphics reach through TextEditingServices:
// the begin and end records, the page's change manager switched off and on, and the page's lists.
class PageTextEditing : public TextEditingServices {
public:
    Ref<Object> startEditingRecord(Graphic* graphic, int type, View* page) override;
    Ref<Object> endEditingRecord(Graphic* graphic, int type, View* page) override;
    void endRecord(Object* record) override;
    void disableChanges(View* page) override;
    void enableChanges(View* page) override;
    // Deselects the page's graphics, redrawing each without telling the links.
    void deselectAll(View* page) override;
    void removeGraphic(View* page, Graphic* graphic) override;
    void selectGraphic(View* page, Graphic* graphic) override;
    void updateInspector(View* page) override;
    void recordParagraphStyleEdit(TextGraphic* text, View* page, const QString& name, const ParagraphStyleEdit& edit) override;

    // The one instance, which CanvasInstall hands to the graphics.
    static PageTextEditing& shared();
};
