// What the product page's utilities ask of effect graphics: a text effect's font, a new text effect of
// a rich text's string and font standing at its upper-left corner, and unscaling.
#include "canvas/GraphicViewGravix.h"
#include "effects/GXGraphic.h"

namespace {

Ref<Font> fontOfTextEffect(const Graphic* graphic)
{
    const auto* effect = dynamic_cast<const GXGraphic*>(graphic);
    return effect ? effect->font() : Ref<Font>();
}

Ref<Graphic> makeTextEffect(const QString& string, const Ref<Font>& font, NSPoint upperLeft)
{
    Ref<GXGraphic> effect = makeRef<GXGraphic>();
    effect->init();
    // The font first, so that the string's box is measured in it.
    if (font)
        effect->setFont(font);
    effect->setStringValue(string);
    effect->getDrawRectFromScratch();
    effect->moveUpperLeftTo(&upperLeft);
    return effect;
}

void unscaleEffectGraphic(Graphic* graphic, GraphicView* page)
{
    if (auto* effect = dynamic_cast<MetaGraphic*>(graphic))
        effect->unscale(page);
}

const bool effectHooksSet =
    (GraphicViewGravix::setEffectHooks({fontOfTextEffect, makeTextEffect, unscaleEffectGraphic}), true);

}
