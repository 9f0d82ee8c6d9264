/*
 * Converts between text effects and rich texts, choosing the direction from what the graphic can
 * do and answering null for any other kind. Access to effects goes through the installed effect
 * hooks, and a hook that is not set also gives null. Both directions keep the top left corner in
 * place.
 */
#include "canvas/commands/TextTypeConversion.h"
#include "canvas/page/GraphicKinds.h"
#include "graphics/GraphicCapabilities.h"
#include "graphics/text/TextGraphic.h"
#include <cmath>

namespace {

const GraphicViewGravix::EffectHooks& effects()
{
    return GraphicViewGravix::effectHooks();
}

}

Ref<Graphic> TextTypeConversion::replacementFor(Graphic* graphic, View* page)
{
    if (GraphicCapabilities::can(graphic, Capability::IsTextEffect))
        return richTextFor(graphic, page);
    if (dynamic_cast<TextGraphic*>(graphic))
        return textEffectFor(graphic);
    return {};
}

// The rich text's box is the effect's, widened by 0.6 of the point size and extended downwards by as
// much, so that the same text fits in it.
Ref<Graphic> TextTypeConversion::richTextFor(Graphic* textEffect, View* page)
{
    if (!effects().fontOf)
        return {};
    const Ref<Font> font = effects().fontOf(textEffect);
    // At 24 points the margin is ceil(14.4) = 15: the box grows 15 to the right and 15 downwards
    // while its top edge stays. Without a font the margin is 0.
    const float margin = std::ceil(0.6f * (font ? font->pointSize() : 0));
    NSRect box = textEffect->bounds();
    box.origin.y -= margin;
    box.size.width += margin;
    box.size.height += margin;
    Ref<TextGraphic> text = makeRef<TextGraphic>();
    text->init();
    text->setBounds(box);
    text->setText(textEffect->stringValue(), font, TextGraphic::KeepAlignment, page);
    // Set again so that the box holds whatever setText did to the bounds.
    text->setBounds(box);
    return text;
}

Ref<Graphic> TextTypeConversion::textEffectFor(Graphic* richText)
{
    if (!effects().makeTextEffect)
        return {};
    auto* text = static_cast<TextGraphic*>(richText);
    const NSRect box = text->bounds();
    return effects().makeTextEffect(text->stringValue(), text->font(), NSMakePoint(NSMinX(box), NSMaxY(box)));
}
