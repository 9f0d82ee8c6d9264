// The page's selection commands as actions, and the validation of the menu items that send them.
#include "canvas/commands/SelectionCommands.h"
#include "canvas/page/GraphicView.h"
#include "canvas/page/PageParts.h"
#include "canvas/exchange/PasteboardTypes.h"
#include "canvas/undo/ChangeScope.h"
#include "canvas/undo/DeleteGraphicsChange.h"
#include "graphics/Graphic.h"
#include "platform/appkit/pasteboard/Pasteboard.h"
#include "platform/appkit/menus/MenuItem.h"
#include "platform/foundation/StringTable.h"

namespace {

// The grid items' pairs of titles, looked up once per process. The first title of a pair goes with tag
// 0, the second with tag 1, so that an item shows which state it was titled for.
struct TitlePair {
    QString first;
    QString second;
};

const TitlePair& hideGridTitles()
{
    static const TitlePair titles{localized(QStringLiteral("vorlanLib"), QStringLiteral("Hide Grid")),
                                  localized(QStringLiteral("vorlanLib"), QStringLiteral("Show Grid"))};
    return titles;
}

const TitlePair& enableGridTitles()
{
    static const TitlePair titles{localized(QStringLiteral("vorlanLib"), QStringLiteral("Turn Grid Off")),
                                  localized(QStringLiteral("vorlanLib"), QStringLiteral("Turn Grid On"))};
    return titles;
}

// Whether the general pasteboard holds a type a page pastes; its types are looked at again only when
// its contents changed.
bool generalPasteboardCanPaste()
{
    static int seenChangeCount = -1;
    static bool canPaste = false;
    Pasteboard* pasteboard = Pasteboard::general();
    const int count = pasteboard->changeCount();
    if (count != seenChangeCount) {
        seenChangeCount = count;
        canPaste = !DrawPasteType(pasteboard->types()).isEmpty();
    }
    return canPaste;
}

void retitle(MenuItem* item, const TitlePair& titles, bool first)
{
    const int tag = first ? 0 : 1;
    const QString& title = first ? titles.first : titles.second;
    if (item->tag() != tag || item->title() != title) {
        item->setTitle(title);
        item->setTag(tag);
    }
}

} // namespace

void SelectionCommands::registerCommands()
{
    page_.addAction(QStringLiteral("delete"), [this](Object* sender) { deleteSelection(sender); });
    page_.addAction(QStringLiteral("selectAll"), [this](Object* sender) { page_.selectAll(sender); });
    page_.addAction(QStringLiteral("deselectAll"), [this](Object* sender) { page_.deselectAll(sender); });
    page_.addAction(QStringLiteral("hideGrid"), [this](Object* sender) { page_.hideGrid(sender); });
    page_.addAction(QStringLiteral("enableGrid"), [this](Object* sender) { page_.enableGrid(sender); });
}

void SelectionCommands::deleteSelection(Object*)
{
    if (page_.state().slist.isEmpty()) return;
    ChangeScope change(makeRef<DeleteGraphicsChange>(&page_), &page_);
    const GraphicList selected = page_.state().slist;
    // Inactive graphics are not drawn: the selection vanishes from the page in one redraw.
    page_.redrawGraphics(selected, [&selected] {
        for (const Ref<Graphic>& graphic : selected) graphic->deactivate();
    });
    for (const Ref<Graphic>& graphic : selected) graphic->activate();
    for (auto it = selected.crbegin(); it != selected.crend(); ++it) {
        page_.removeFromGlist(it->get());
        (*it)->wasRemovedFrom(&page_);
    }
    // The graphics keep their selected marks, so that undo brings them back selected.
    page_.state().slist.clear();
    page_.state().flags.groupInSlist = false;
    page_.flushWindow();
}

bool SelectionCommands::validateMenuItem(MenuItem* item)
{
    if (std::optional<bool> arrange = page_.parts().arrange.validateArrangeItem(item))
        return *arrange;
    const QString& action = item->action();
    if (const std::optional<bool> enabled = page_.validateGroupingCommand(action))
        return *enabled;
    if (action == QLatin1String("delete") || action == QLatin1String("cut") || action == QLatin1String("copy"))
        return !page_.isClipRectSelected() && !page_.state().slist.isEmpty();
    if (action == QLatin1String("paste")) return generalPasteboardCanPaste();
    if (action == QLatin1String("pasteAndLink") || action == QLatin1String("link")) return false;
    if (action == QLatin1String("deselectAll")) return !page_.state().slist.isEmpty();
    if (action == QLatin1String("selectAll")) return page_.state().slist.size() < page_.state().glist.size();
    if (action == QLatin1String("hideGrid")) {
        retitle(item, hideGridTitles(), page_.gridIsVisible());
        return page_.state().gridSpacing >= 4.0 / page_.state().zoom;  // the grid would be drawn
    }
    if (action == QLatin1String("enableGrid")) {
        retitle(item, enableGridTitles(), page_.gridIsEnabled());
        return page_.state().gridSpacing > 1.0 / page_.state().zoom;
    }
    return true;
}
