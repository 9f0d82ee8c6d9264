/*
 * Converts one text graphic to HTML with the settings that apply to its page, trying the page's
 * record, then the document's master, then a fresh record from the user defaults.
 */
#include "web/ServiceHtml.h"
#include "app/documents/DocumentGravix.h"
#include "app/services/ServicesProvider.h"
#include "canvas/page/GraphicViewVorlanDesign.h"
#include "web/HTMLPageText.h"
#include "web/PageHtmlManager.h"
#include "web/PageHtmlRecord.h"
#include "web/TextToHTML.h"

QString ServiceHtml::htmlFor(const TextGraphic& text, DocumentGravix& document, GraphicView& page)
{
    auto* manager = dynamic_cast<PageHtmlManager*>(document.pageHtmlManager());
    Ref<PageHtmlRecord> record = manager ? manager->recordForView(dynamic_cast<GraphicViewVorlanDesign*>(&page))
                                         : Ref<PageHtmlRecord>();
    if (!record && manager)
        record = manager->master();
    // Still null when the document has no PageHtmlManager or its master is null.
    if (!record)
        record = PageHtmlRecord::recordFromSettings();
    const HTMLPageText pages(document, QString(), false, true);
    return TextToHTML::HTMLForTextGraphic(text, record.get(), &pages);
}
