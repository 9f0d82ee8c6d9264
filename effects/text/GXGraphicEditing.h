#pragma once
#include "effects/text/GXGraphic.h"

// Editing a text effect in place: the page window's plain field editor lies over the graphic and takes
// one line; the text and the editor's font go back into the graphic once, when editing ends. Setting the
// editor up and taking it down records no changes of their own.
class GXGraphicEditing {
public:
    static bool edit(GXGraphic& textEffect, Event* event, View* editView);
    static NSRect editorFrameOnPage(const GXGraphic& textEffect, const NSRect& edit);
    static void prepareFieldEditor(GXGraphic& textEffect);
    static void resignFieldEditor(GXGraphic& textEffect);
    static void textDidEndEditing(GXGraphic& textEffect, const Notification& notification);
    static void textViewFrameDidChange(GXGraphic& textEffect, TextView* editor);
    static void updateEditingViewRect(GXGraphic& textEffect, NSRect rect);
    static void updateTheInspector(GXGraphic& textEffect);
};
