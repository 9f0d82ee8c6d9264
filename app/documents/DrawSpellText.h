#pragma once
#include "platform/appkit/text/TextView.h"

// The text view that documents hand out as the field editors of their windows and that text graphics
// edit in. The spelling commands it receives go on to the current page of its window's document.
class DrawSpellText : public TextView {
    QUILLO_CLASS(DrawSpellText)
public:
    DrawSpellText() : DrawSpellText(NSRect()) {}
    explicit DrawSpellText(NSRect frame);

    void checkSpelling(Object* sender);
    void ignoreSpelling(Object* sender);

private:
    void passToPage(const QString& action, Object* sender);
};
