#include "app/services/ServicesProvider.h"
#include "app/AppDelegateQuillo.h"
#include "app/AppGravix.h"
#include "app/TracerServices.h"
#include "app/documents/DocumentGravix.h"
#include "canvas/GraphicView.h"
#include "canvas/undo/ChangeScope.h"
#include "canvas/undo/CreateGraphicsChange.h"
#include "graphics/InspectorServices.h"
#include "graphics/TextGraphic.h"
#include "platform/appkit/pasteboard/Pasteboard.h"
#include "platform/appkit/views/Window.h"
#include "platform/foundation/StringTable.h"

namespace {
ServicesProvider::HtmlConverter htmlConverter = nullptr;
}

void ServicesProvider::setHtmlConverter(HtmlConverter converter) { htmlConverter = converter; }

QString ServicesProvider::newTextType(Pasteboard* pasteboard)
{
    if (!pasteboard)
        return {};
    return pasteboard->availableTypeFromArray({NSRTFPboardType, NSTabularTextPboardType, NSStringPboardType});
}

void ServicesProvider::launchFirst()
{
    if (AppDelegateQuillo* delegate = app_.quilloDelegate())
        delegate->initApp();
}

DocumentGravix* ServicesProvider::topDocument()
{
    Window* window = app_.topDocument();
    return window ? dynamic_cast<DocumentGravix*>(window->delegate()) : nullptr;
}

DocumentGravix* ServicesProvider::frontTopDocument()
{
    DocumentGravix* document = topDocument();
    if (!document || !document->window() || !document->currentPage())
        return nullptr;
    document->window()->makeKeyAndOrderFront();
    return document;
}

void ServicesProvider::convertRTFToHTML(Pasteboard* pasteboard, const QString&, QString* error)
{
    if (!pasteboard || pasteboard->availableTypeFromArray({NSRTFPboardType, NSStringPboardType}).isEmpty()) {
        if (error)
            *error = localized("Quillo", "Error: Pasteboard doesn't contain Text or RTF.");
        return;
    }
    DocumentGravix* document = topDocument();
    GraphicView* page = document ? document->currentPage() : nullptr;
    Ref<TextGraphic> text = Graphic::make<TextGraphic>();
    QString html;
    if (page && text->initWithPasteboard(pasteboard, page) && htmlConverter)
        html = htmlConverter(*text, *document, *page);
    pasteboard->declareTypes({NSStringPboardType}, nullptr);
    pasteboard->setString(html, NSStringPboardType);
}

void ServicesProvider::createTextBlock(Pasteboard* pasteboard, const QString&, QString*)
{
    launchFirst();
    const QString type = newTextType(pasteboard);
    if (type.isEmpty())
        return;
    // A text graphic reads RTF or a string; tabular text is a string of tab-separated cells.
    if (type == NSTabularTextPboardType && pasteboard->availableTypeFromArray({NSStringPboardType}).isEmpty()) {
        const QString cells = pasteboard->stringForType(NSTabularTextPboardType);
        pasteboard->addTypes({NSStringPboardType}, nullptr);
        pasteboard->setString(cells, NSStringPboardType);
    }
    DocumentGravix* document = frontTopDocument();
    if (!document)
        return;
    GraphicView* page = document->currentPage();
    Ref<TextGraphic> text = Graphic::make<TextGraphic>();
    if (text->initWithPasteboard(pasteboard, page)) {
        ChangeScope change(makeRef<CreateGraphicsChange>(page, text.get()), page);
        page->insertGraphicWithDeselectOthers(text.get());
        page->scrollGraphicToVisible(text.get());
    }
    document->window()->flushWindow();
    document->selectArrowTool();
}

void ServicesProvider::textEffect(Pasteboard* pasteboard, const QString& userData, QString*)
{
    launchFirst();
    if (!pasteboard || pasteboard->availableTypeFromArray({NSStringPboardType}).isEmpty())
        return;
    const QString string = pasteboard->stringForType(NSStringPboardType);
    if (string.isEmpty())
        return;
    DocumentGravix* document = topDocument();
    GraphicView* page = document ? document->currentPage() : nullptr;
    if (!page)
        return;
    page->deselectAll(page);
    frontTopDocument();
    document->selectArrowTool();
    if (InspectorServices* inspector = app_.gravixController())
        inspector->createNewTextEffect(userData, string, page);
}

DocumentGravix* ServicesProvider::readPictureIntoTopDocument(Pasteboard* pasteboard)
{
    launchFirst();
    DocumentGravix* document = frontTopDocument();
    if (!document || !pasteboard)
        return nullptr;
    GraphicView* page = document->currentPage();
    page->deselectAll(page);
    document->selectArrowTool();
    page->readSelectionFromPasteboard(pasteboard);
    page->cleanUpDirt();
    return document;
}

void ServicesProvider::getEPS(Pasteboard* pasteboard, const QString&, QString*)
{
    readPictureIntoTopDocument(pasteboard);
}

void ServicesProvider::autotrace(Pasteboard* pasteboard, const QString&, QString*)
{
    if (DocumentGravix* document = readPictureIntoTopDocument(pasteboard))
        TracerServices::shared().traceTIFFIn(document);
}
