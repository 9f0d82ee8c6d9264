// Following a graphic's web link: to a page and anchor of this document, or out to the desktop.
#include "canvas/PageLinks.h"
#include "canvas/ProductPageHost.h"
#include "graphics/ApplicationServices.h"
#include "graphics/HTMLRecord.h"
#include "graphics/InspectorServices.h"
#include "graphics/TextGraphic.h"
#include "graphics/TextLinkRecord.h"
#include "platform/appkit/Workspace.h"
#include <QtDebug>

// The result is true even when the desktop refuses the URL; the failure shows only in the log.
bool PageLinks::openTheURL(const QString& url)
{
    if (!Workspace::openURL(url))
        qWarning().noquote() << QStringLiteral("could not open URL:%1").arg(url);
    return true;
}

// Each way out returns true, so the result does not tell whether the page or the anchor was found.
bool PageLinks::seekPage(int pageNumber, const QString& anchor)
{
    ProductPageHost* host = page_.host();
    if (!host)
        return true;
    // The turn comes first, because the anchor is looked up on the page the host shows afterwards.
    host->showPageNumber(pageNumber);
    GraphicViewGravix* page = host->shownPage();
    if (anchor.isEmpty() || !page)
        return true;
    TextRange range;
    Graphic* graphic = page->graphicWithSourceAnchor(anchor, &range);
    if (!graphic)
        return true;
    auto* text = dynamic_cast<TextGraphic*>(graphic);
    if (!text) {
        page->deselectAll(nullptr);
        page->selectGraphic(graphic);
        if (InspectorServices* inspector = ApplicationServices::shared().inspector())
            inspector->loadHtmlInspector();
        return true;
    }
    page->deselectAll(nullptr);
    // The range goes into the field editor, so it is set only when edit succeeds and gives one.
    if (text->edit(nullptr, page->editView()) && text->fieldEditor())
        text->fieldEditor()->setSelectedRange(range);
    page->updateInspector();
    return true;
}

// Walks the list from last to first, so of two graphics with the same anchor the later in the list
// wins. The range is written for a matching text chapter and otherwise left as it was.
Graphic* PageLinks::graphicWithSourceAnchor(const QString& anchor, TextRange* range) const
{
    if (anchor.isEmpty())
        return nullptr;
    for (auto it = page_.state().glist.crbegin(); it != page_.state().glist.crend(); ++it) {
        Graphic* graphic = it->get();
        const Ref<HTMLRecord> record = graphic->htmlRecord();
        if (!record)
            continue;
        if (!dynamic_cast<TextGraphic*>(graphic)) {
            if (record->sourceAnchor() == anchor)
                return graphic;
            continue;
        }
        const QList<Ref<HTMLRecord>>* chapters = record->chapterList();
        if (!chapters)
            continue;
        for (auto chapter = chapters->crbegin(); chapter != chapters->crend(); ++chapter) {
            if ((*chapter)->sourceAnchor() != anchor)
                continue;
            if (range) {
                // A start of 40 gives {40, 5} for a link of 5 characters and the bare insertion
                // point {40, 0} for a chapter that is no link.
                const auto* link = dynamic_cast<const TextLinkRecord*>(chapter->get());
                *range = {(*chapter)->start(), link ? int(link->length()) : 0};
            }
            return graphic;
        }
    }
    return nullptr;
}
