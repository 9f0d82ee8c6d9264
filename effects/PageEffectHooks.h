#pragma once
#include "platform/foundation/Geometry.h"
#include "platform/foundation/Ref.h"
#include <QString>

class Font;
class Graphic;
class GraphicView;

// What the product page's utilities ask of effect graphics, set on the page class by EffectsInstall: a text effect's font, a new text effect of a rich text's string and font standing at its
// upper-left corner, and unscaling.
class PageEffectHooks {
public:
    // A text effect's font; null for other graphics.
    static Ref<Font> fontOfTextEffect(const Graphic* graphic);
    static Ref<Graphic> makeTextEffect(const QString& string, const Ref<Font>& font, NSPoint upperLeft);
    // Takes an effect graphic's scales into its size; other graphics stay as they are.
    static void unscaleEffectGraphic(Graphic* graphic, GraphicView* page);
    // Sets the three on the product page class.
    static void install();
};
