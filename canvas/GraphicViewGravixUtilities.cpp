// The product page's utilities: converting text types and removing stray graphics. Neither is an undo
// record: each marks the document edited and leaves the undo list as it was.
#include "canvas/GraphicViewGravix.h"
#include "canvas/StrayGraphics.h"
#include "canvas/TextTypeConversion.h"
#include "platform/appkit/Presenter.h"
#include "platform/foundation/StringTable.h"

namespace {

// One set of hooks serves all pages. A hook can be unset, so users test the one they need before
// the call, as unscaleObjects does.
GraphicViewGravix::EffectHooks& hooks()
{
    static GraphicViewGravix::EffectHooks effectHooks;
    return effectHooks;
}

}

void GraphicViewGravix::setEffectHooks(EffectHooks effectHooks)
{
    // The whole set is replaced; a hook left out of the new set is gone afterwards.
    hooks() = std::move(effectHooks);
}

const GraphicViewGravix::EffectHooks& GraphicViewGravix::effectHooks()
{
    return hooks();
}

void GraphicViewGravix::registerPageUtilityCommands()
{
    addAction(QStringLiteral("convertTextType"), [this](Object* sender) { convertTextType(sender); });
    addAction(QStringLiteral("removeGremlins"), [this](Object* sender) { removeGremlins(sender); });
    addAction(QStringLiteral("unscaleObjects"), [this](Object* sender) { unscaleObjects(sender); });
    addAction(QStringLiteral("selectNext"), [this](Object* sender) { selectNext(sender); });
    addAction(QStringLiteral("selectPrev"), [this](Object* sender) { selectPrev(sender); });
    addAction(QStringLiteral("checkSpelling"), [this](Object* sender) { checkSpelling(sender); });
    addAction(QStringLiteral("ignoreSpelling"), [this](Object* sender) { ignoreSpelling(sender); });
    addAction(QStringLiteral("showGuessPanel"), [this](Object* sender) { showGuessPanel(sender); });
}

void GraphicViewGravix::convertTextType(Object*)
{
    // The two lists run in parallel: each converted graphic has its replacement at the same index.
    GraphicList converted, replacements;
    for (auto it = slist_.crbegin(); it != slist_.crend(); ++it) {
        Ref<Graphic> replacement = TextTypeConversion::replacementFor(it->get(), this);
        // A graphic without a replacement is skipped and stays on the page as it is.
        if (!replacement)
            continue;
        // The replacement has to take over the layer, or the text could change layers through the
        // conversion.
        replacement->setLayerNumber((*it)->layerNumber());
        converted.append(*it);
        replacements.append(replacement);
    }
    if (converted.isEmpty())
        return;
    // The page is changed only after the loop, since removing graphics could alter slist_ while it
    // is being walked.
    removeGraphics(converted);
    addGraphics(replacements);
    dirty();
    updateInspector();
}

bool GraphicViewGravix::isGremlin(const Graphic* graphic) const
{
    // Uses the same StrayGraphics test as removeGremlins, measured against the page's present
    // bounds.
    return graphic && StrayGraphics(bounds()).isStray(*graphic);
}

void GraphicViewGravix::removeGremlins(Object*)
{
    StrayGraphics strays(bounds());
    // The strays are taken out of this copy; glist_ itself changes only through removeFromGlist
    // below.
    GraphicList kept = glist_;
    const GraphicList removed = strays.removeFrom(kept);
    // The removed list holds references, so each graphic is still alive for wasRemovedFrom after
    // both page lists have let go of it.
    for (const Ref<Graphic>& graphic : removed) {
        removeFromGlist(graphic.get());
        removeFromSlist(graphic.get());
        graphic->wasRemovedFrom(this);
    }
    // A removed graphic may have been the selected group, so the flag is worked out again from
    // what is still selected.
    resetGroupInSlist();
    if (strays.count() > 0)
        dirty();
    const int count = strays.count();
    const QString title = localized("Quillo", count < 1 ? "Stray Graphics" : "Stray Graphics Removed");
    // The number replaces the %d after translation, so each language can put it where it belongs;
    // a count of 3 reads "3 stray graphics were removed" in the key's own wording.
    const QString message = count < 1 ? localized("Quillo", "No stray graphics were removed")
                                      : localized("Quillo", "%d stray graphics were removed").replace(QLatin1String("%d"), QString::number(count));
    if (Presenter* presenter = Presenter::current())
        presenter->runAlert({title, message, localized("vorlanLib", "OK"), {}, {}});
    cleanUpDirt();
    updateInspector();
}
