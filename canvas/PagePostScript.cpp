/*
 * Sends the page's pattern definitions, print scale and closing showpage to the current drawing
 * context. The pattern methods share patternNamesOf, which collects the names in use, and pass
 * each name to PatternServices to be defined. Only emitPatternsInList locks focus on the page when
 * no context is current; the other methods work with the context they find.
 */
#include "canvas/PagePostScript.h"
#include "canvas/CanvasServices.h"
#include "canvas/GraphicKinds.h"
#include "canvas/PatternServices.h"
#include "graphics/drawAll.h"
#include "platform/dps/PostScriptWriter.h"

// Groups are searched by recursion, and a name keeps the place where it was first met. With
// registered patterns, a list of a "dots" shape and then a group of "lines" and "dots" gives
// "dots", "lines": the group comes first, its parts also from last to first.
QStringList PagePostScript::patternNamesOf(const GraphicList& graphics)
{
    const AttributeTable& table = AttributeTable::shared();
    QStringList names;
    for (auto it = graphics.crbegin(); it != graphics.crend(); ++it) {
        Graphic& graphic = **it;
        QList<Graphic*> components = GraphicKinds::components(&graphic);
        if (GraphicKinds::isGroup(&graphic)) {
            GraphicList nested;
            for (Graphic* component : components)
                nested.append(Ref<Graphic>(component));
            for (const QString& name : patternNamesOf(nested))
                if (!names.contains(name))
                    names.append(name);
            continue;
        }
        auto usePattern = table.get(graphic, QStringLiteral("usePattern"));
        auto patternName = table.get(graphic, QStringLiteral("patternName"));
        // A graphic can carry a pattern name while its pattern is switched off; such a name is not
        // collected.
        if (!usePattern || !usePattern->toBool() || !patternName)
            continue;
        QString name = patternName->toString();
        if (PatternServices::shared().patternExists(name) && !names.contains(name))
            names.append(name);
    }
    return names;
}

void PagePostScript::blastOutDefs()
{
    if (DrawContext* context = DrawContext::current())
        PSInit(*context);
    for (const QString& name : patternNamesOf(page_.glist_))
        PatternServices::shared().definePattern(name);
}

void PagePostScript::endPageSetup()
{
    for (const QString& name : patternNamesOf(page_.glist_))
        PatternServices::shared().definePattern(name);
}

void PagePostScript::addToPageSetup()
{
    float factor = CanvasServices::shared().printScalingFactor();
    if (factor > 0 && factor != 1)
        if (DrawContext* context = DrawContext::current())
            context->scale(factor, factor);
}

void PagePostScript::doShowPage()
{
    // The cast also gives null when no context is current, so that case needs no test of its own.
    auto* writer = dynamic_cast<PostScriptWriter*>(DrawContext::current());
    if (writer && !writer->isDrawingToScreen() && writer->isEncapsulated())
        writer->showpage();
}

void PagePostScript::withDrawingFocus(const std::function<void()>& draw)
{
    // Kept from before the drawing, so that the unlock matches the lock even if the current
    // context has changed meanwhile.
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
        for (const QString& name : patternNamesOf(graphics))
            PatternServices::shared().definePattern(name);
    });
}
