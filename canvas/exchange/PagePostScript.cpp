/*
 * Sends the current drawing context the PostScript a page needs besides its own drawing: pattern
 * procedures, print scale and closing showpage. Patterns are found by name from a graphic list,
 * then defined through the shared PatternServices. Only emitPatternsInList arranges for a context
 * itself; the other methods rely on the one that is current when they are called.
 */
#include "canvas/exchange/PagePostScript.h"
#include "canvas/CanvasServices.h"
#include "canvas/page/GraphicKinds.h"
#include "canvas/page/GraphicView.h"
#include "canvas/PatternServices.h"
#include "graphics/drawAll.h"
#include "platform/dps/PostScriptWriter.h"

void PagePostScript::blastOutDefs()
{
    if (DrawContext* context = DrawContext::current())
        PSInit(*context);
    for (const QString& name : PatternServices::patternNamesOf(page_.state().glist))
        PatternServices::shared().definePattern(name);
}

void PagePostScript::endPageSetup()
{
    for (const QString& name : PatternServices::patternNamesOf(page_.state().glist))
        PatternServices::shared().definePattern(name);
}

void PagePostScript::addToPageSetup()
{
    // A factor of 0 or less is ignored, and 1 would change nothing.
    float factor = CanvasServices::shared().printScalingFactor();
    if (factor > 0 && factor != 1)
        if (DrawContext* context = DrawContext::current())
            context->scale(factor, factor);
}

void PagePostScript::doShowPage()
{
    auto* writer = dynamic_cast<PostScriptWriter*>(DrawContext::current());
    if (writer && !writer->isDrawingToScreen() && writer->isEncapsulated())
        writer->showpage();
}

void PagePostScript::withDrawingFocus(const std::function<void()>& draw)
{
    // Focus is taken only when no context is current and the page has a window. The answer is kept
    // because lockFocus may change what is current, and the unlock must pair with this lock alone.
    bool needsFocus = !DrawContext::current() && page_.window();
    if (needsFocus)
        page_.lockFocus();
    draw();
    if (needsFocus)
        page_.unlockFocus();
}

void PagePostScript::emitPatternsInList(const GraphicList& graphics)
{
    withDrawingFocus([&] {
        for (const QString& name : PatternServices::patternNamesOf(graphics))
            PatternServices::shared().definePattern(name);
    });
}
