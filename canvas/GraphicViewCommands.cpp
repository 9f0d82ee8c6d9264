// The page's selection commands as actions, and the validation of the menu items that send them.
#include "canvas/GraphicView.h"
#include "canvas/PasteboardTypes.h"
#include "canvas/undo/ChangeScope.h"
#include "canvas/undo/DeleteGraphicsChange.h"
#include "platform/appkit/Pasteboard.h"
#include "platform/appkit/MenuItem.h"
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
    static const TitlePair titles{localizedString(QStringLiteral("vorlanLib"), QStringLiteral("Hide Grid")),
                                  localizedString(QStringLiteral("vorlanLib"), QStringLiteral("Show Grid"))};
    return titles;
}

const TitlePair& enableGridTitles()
{
    static const TitlePair titles{localizedString(QStringLiteral("vorlanLib"), QStringLiteral("Turn Grid Off")),
                                  localizedString(QStringLiteral("vorlanLib"), QStringLiteral("Turn Grid On"))};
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

void GraphicView::registerCommands()
{
    addAction(QStringLiteral("delete"), [this](Object* sender) { deleteSelection(sender); });
    addAction(QStringLiteral("selectAll"), [this](Object* sender) { selectAll(sender); });
    addAction(QStringLiteral("deselectAll"), [this](Object* sender) { deselectAll(sender); });
    addAction(QStringLiteral("hideGrid"), [this](Object* sender) { hideGrid(sender); });
    addAction(QStringLiteral("enableGrid"), [this](Object* sender) { enableGrid(sender); });
    registerArrangeCommands();
    registerGroupingCommands();
}

void GraphicView::deleteSelection(Object*)
{
    if (slist_.isEmpty()) return;
    ChangeScope change(makeRef<DeleteGraphicsChange>(this), this);
    const GraphicList selected = slist_;
    // Inactive graphics are not drawn: the selection vanishes from the page in one redraw.
    redrawGraphics(selected, [&selected] {
        for (const Ref<Graphic>& graphic : selected) graphic->deactivate();
    });
    for (const Ref<Graphic>& graphic : selected) graphic->activate();
    for (auto it = selected.crbegin(); it != selected.crend(); ++it) {
        removeFromGlist(it->get());
        (*it)->wasRemovedFrom(this);
    }
    // The graphics keep their selected marks, so that undo brings them back selected.
    slist_.clear();
    flags_.groupInSlist = false;
    flushWindow();
}

bool GraphicView::validateMenuItem(MenuItem* item)
{
    if (std::optional<bool> arrange = validateArrangeItem(item))
        return *arrange;
    const QString& action = item->action();
    if (const std::optional<bool> enabled = validateGroupingCommand(action))
        return *enabled;
    if (action == QLatin1String("delete") || action == QLatin1String("cut") || action == QLatin1String("copy"))
        return !isClipRectSelected() && !slist_.isEmpty();
    if (action == QLatin1String("paste")) return generalPasteboardCanPaste();
    if (action == QLatin1String("pasteAndLink") || action == QLatin1String("link")) return false;
    if (action == QLatin1String("deselectAll")) return !slist_.isEmpty();
    if (action == QLatin1String("selectAll")) return slist_.size() < glist_.size();
    if (action == QLatin1String("hideGrid")) {
        retitle(item, hideGridTitles(), gridIsVisible());
        return gridSpacing_ >= 4.0 / zoom_;  // the grid would be drawn
    }
    if (action == QLatin1String("enableGrid")) {
        retitle(item, enableGridTitles(), gridIsEnabled());
        return gridSpacing_ > 1.0 / zoom_;
    }
    return true;
}
