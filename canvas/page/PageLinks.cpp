// Following a graphic's web link: to a page and anchor of this document, or out to the desktop.
#include "canvas/page/PageLinks.h"
#include "canvas/page/ProductPageHost.h"
#include "graphics/ApplicationServices.h"
#include "graphics/HTMLRecord.h"
#include "graphics/InspectorServices.h"
#include "graphics/text/TextGraphic.h"
#include "platform/appkit/Workspace.h"
#include <QtDebug>

bool PageLinks::openTheURL(const QString& url)
{
    // A refusal is only logged; the caller gets the same answer either way.
    if (!Workspace::openURL(url))
        qWarning().noquote() << QStringLiteral("could not open URL:%1").arg(url);
    return true;
}

bool PageLinks::seekPage(int pageNumber, const QString& anchor)
{
    ProductPageHost* host = page_.host();
    if (!host)
        return true;
    host->showPageNumber(pageNumber);
    // Asked for after the switch, so that the anchor is looked up on the page just shown.
    GraphicViewGravix* page = host->shownPage();
    if (anchor.isEmpty() || !page)
        return true;
    TextRange range;
    Graphic* graphic = page->graphicWithSourceAnchor(anchor, &range);
    if (!graphic)
        return true;
    // An anchor on a graphic other than text has no characters to select, so the graphic itself is
    // selected.
    auto* text = dynamic_cast<TextGraphic*>(graphic);
    if (!text) {
        page->deselectAll(nullptr);
        page->selectGraphic(graphic);
        if (InspectorServices* inspector = ApplicationServices::shared().inspector())
            inspector->loadHtmlInspector();
        return true;
    }
    page->deselectAll(nullptr);
    // Editing has to start first: the field editor that selects the anchor's range is asked for
    // only once edit() succeeds.
    if (text->edit(nullptr, page->editView()) && text->fieldEditor())
        text->fieldEditor()->setSelectedRange(range);
    page->updateInspector();
    return true;
}
