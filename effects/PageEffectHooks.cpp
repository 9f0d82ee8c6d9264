/*
 * Gives the page class three functions for working with effect graphics, so that it can call them
 * through hooks. install hands them over and has to run before the page uses them; each function
 * narrows the graphic with a dynamic cast.
 */
#include "effects/PageEffectHooks.h"
#include "canvas/page/GraphicViewGravix.h"
#include "effects/text/GXGraphic.h"

Ref<Font> PageEffectHooks::fontOfTextEffect(const Graphic* graphic)
{
    // The cast yields null for a null graphic as well as for another type, so both answer an empty
    // font.
    const auto* effect = dynamic_cast<const GXGraphic*>(graphic);
    return effect ? effect->font() : Ref<Font>();
}

Ref<Graphic> PageEffectHooks::makeTextEffect(const QString& string, const Ref<Font>& font, NSPoint upperLeft)
{
    Ref<GXGraphic> effect = makeRef<GXGraphic>();
    effect->init();
    // The font first, so that the string's box is measured in it.
    if (font)
        effect->setFont(font);
    effect->setStringValue(string);
    // The box is computed before the move, which places its upper-left corner.
    effect->getDrawRectFromScratch();
    effect->moveUpperLeftTo(&upperLeft);
    return effect;
}

void PageEffectHooks::unscaleEffectGraphic(Graphic* graphic, GraphicView* page)
{
    if (auto* effect = dynamic_cast<MetaGraphic*>(graphic))
        effect->unscale(page);
}

void PageEffectHooks::install()
{
    GraphicViewGravix::setEffectHooks({fontOfTextEffect, makeTextEffect, unscaleEffectGraphic});
}
