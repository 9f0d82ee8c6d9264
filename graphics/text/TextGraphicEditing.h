#pragma once
#include "platform/foundation/Geometry.h"

class Event;
struct Notification;
class TextGraphic;
class TextView;
class View;

// Editing a text graphic in place: the window's field editor lies over the graphic in the page's edit
// view, takes its rich text and links, grows as the user types, and hands text, links and frame back
// when editing ends. Setting the editor up and taking it down records no changes of their own; the
// whole edit is one undoable step between the begin and end records. The editing state (the views and
// the editor) is the graphic's, so that it lasts from one message to the next.
class TextGraphicEditing {
public:
    explicit TextGraphicEditing(TextGraphic& text) : text_(text) {}

    bool edit(Event* event, View* editView);
    void prepare();
    void resign();
    void endEditing(const Notification& notification);
    // The editor only grows while typing; when it shrinks, the strip it uncovers is drawn again.
    void frameDidChange(TextView* editor);
    void redrawFromPage(NSRect rect);

private:
    TextGraphic& text_;
};
