#pragma once
#include "canvas/page/GraphicViewGravix.h"

// Turns a text effect into a rich text of the same string and font, and a rich text into a text
// effect, each standing where the other stood.
class TextTypeConversion {
public:
    // The replacement of the graphic, null for a graphic of another kind (or a text effect while no
    // effects library is loaded).
    static Ref<Graphic> replacementFor(Graphic* graphic, View* page);

private:
    static Ref<Graphic> richTextFor(Graphic* textEffect, View* page);
    static Ref<Graphic> textEffectFor(Graphic* richText);
};
