/*
 * Turns URLs and HTML files dropped on a page into links on its graphics. takesDrag is asked
 * first: its cast to GraphicViewGravix is what makes the unchecked casts of the later drag calls
 * valid. draggingUpdated and performDragOperation call acceptsURL with an empty URL, which only
 * answers what would happen, and concludeDragOperation then reads the pasteboard and calls it with
 * the real one. loadFile reaches the same acceptsURL with a path in place of a URL.
 */
#include "web/LinkDrops.h"
#include "app/AppGravix.h"
#include "app/documents/DocumentGravix.h"
#include "app/documents/DrawSpellText.h"
#include "canvas/page/GraphicViewGravix.h"
#include "canvas/undo/ChangeScope.h"
#include "canvas/undo/SelectorChange.h"
#include "effects/text/GXGraphic.h"
#include "graphics/ApplicationServices.h"
#include "graphics/AttributeTable.h"
#include "graphics/HTMLRecord.h"
#include "graphics/InspectorServices.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/events/Event.h"
#include "platform/appkit/pasteboard/DraggingInfo.h"
#include "platform/appkit/pasteboard/Pasteboard.h"
#include "platform/appkit/text/Font.h"
#include "platform/appkit/text/FontManager.h"
#include "platform/appkit/views/Window.h"
#include "canvas/exchange/DroppedLink.h"
#include "web/PageHtmlManager.h"

LinkDrops& LinkDrops::shared()
{
    static LinkDrops drops;
    return drops;
}

namespace {

NSPoint dropPoint(GraphicView& page, DraggingInfo* info)
{
    return page.convertPointFromView(info->draggingLocation(), nullptr);
}

// The font manager's selected font, else the program's default font.
Ref<Font> currentFont()
{
    if (Ref<Font> font = FontManager::shared().selectedFont()) return font;
    auto* app = dynamic_cast<AppGravix*>(NSApp);
    return app ? Font::fontWithName(app->defaultFontName(), app->defaultFontSize()) : makeRef<Font>();
}

}

QStringList LinkDrops::draggedTypes() const
{
    return {WebURLPboardType, WebURLTitlePboardType};
}

bool LinkDrops::weShallHandleIt(const QStringList& types)
{
    if (types.contains(NSTIFFPboardType)) return false;
    return types.contains(WebURLPboardType) || types.contains(WebURLTitlePboardType);
}

bool LinkDrops::takesDrag(GraphicView& page, DraggingInfo* info)
{
    return dynamic_cast<GraphicViewGravix*>(&page) && info && weShallHandleIt(info->draggingPasteboard()->types());
}

unsigned LinkDrops::draggingUpdated(GraphicView& page, DraggingInfo* info)
{
    auto& product = static_cast<GraphicViewGravix&>(page);
    return acceptsURL(product, QString(), QString(), dropPoint(page, info)) == GraphicsLinked ? NSDragOperationLink
                                                                                              : NSDragOperationCopy;
}

bool LinkDrops::performDragOperation(GraphicView& page, DraggingInfo* info)
{
    auto& product = static_cast<GraphicViewGravix&>(page);
    // For an empty URL the answer is GraphicsLinked or NewGraphic, not NothingMade, so this
    // accepts the drop wherever it falls; the link itself is made in concludeDragOperation.
    return acceptsURL(product, QString(), QString(), dropPoint(page, info)) != NothingMade;
}

void LinkDrops::concludeDragOperation(GraphicView& page, DraggingInfo* info)
{
    const std::optional<DroppedLink> link = DroppedLink::fromPasteboard(info->draggingPasteboard());
    // An empty URL must stop here, since acceptsURL would take it as a question and make nothing.
    if (!link || link->url.isEmpty()) return;
    acceptsURL(static_cast<GraphicViewGravix&>(page), link->url, link->title, dropPoint(page, info));
}

// True means that the file was dealt with here, successfully or not, and loaded then holds the
// outcome; false leaves the file to the caller and loaded untouched.
bool LinkDrops::loadFile(GraphicView& page, const QString& path, const QString& extension, bool doLink, NSPoint point,
                         bool* loaded)
{
    auto* product = dynamic_cast<GraphicViewGravix*>(&page);
    if (!product) return false;
    if (extension == QLatin1String("html") || extension == QLatin1String("htm")) {
        Window* window = page.window();
        auto* document = window ? dynamic_cast<DocumentGravix*>(window->delegate()) : nullptr;
        // With no document the folder is a null string, for which relativePath answers "bad_url".
        const QString relative =
            PageHtmlManager::relativePath(path, document ? document->destinationDirectory() : QString());
        *loaded = acceptsURL(*product, relative, QStringLiteral(""), point) != NothingMade;
        return true;
    }
    Window* window = page.window();
    Event* event = window ? window->currentEvent() : nullptr;
    // The Alternate key turns the drop into opening the file as a template, unless doLink is set.
    if (event && (event->modifierFlags() & NSAlternateKeyMask) && !doLink) {
        *loaded = product->initTemplateFromFile(path);
        return true;
    }
    return false;
}

void LinkDrops::linkGraphic(GraphicViewGravix& page, Graphic* graphic, const QString& url, const QString& title)
{
    // Keeps the graphic alive until the method ends, whatever the calls on the page do to its
    // list.
    Ref<Graphic> keep(graphic);
    if (Window* window = page.window()) window->makeKeyAndOrderFront();
    page.selectGraphic(graphic, false);
    {
        ChangeScope scope(makeRef<SelectorChange>(&page, QStringLiteral("htmlRecord"), QStringLiteral("setHtmlRecord:"),
                                                  int(AttributeType::Id), QStringLiteral("URL change")),
                          &page);
        graphic->setHtmlRecord(makeRef<HTMLRecord>(url, title));
    }
    page.cacheAndFlush(graphic->extendedBounds());
    afterDrop(page);
}

bool LinkDrops::placeLinkedTextEffect(GraphicViewGravix& page, const QString& url, const QString& title, NSPoint point)
{
    Ref<GXGraphic> text = Graphic::make<GXGraphic>();
    if (!text) return false;
    text->setFont(currentFont());
    // A title of one space counts as none: for " " and "a.html" the text shows "a.html", while the
    // record still gets the title as given.
    const bool showsTitle = !title.isNull() && !title.isEmpty() && title != QLatin1String(" ");
    text->setStringValue(showsTitle ? title : url);
    text->setHtmlRecord(makeRef<HTMLRecord>(url, title));
    page.placeGraphic(text.get(), point, true);
    afterDrop(page);
    return true;
}

int LinkDrops::acceptsURL(GraphicViewGravix& page, const QString& url, const QString& title, NSPoint point)
{
    const bool usable = !url.isEmpty();
    int result = NothingMade;
    // The loop runs over a copy of the list, since linkGraphic works on the page meanwhile. It
    // does not stop at the first graphic found: where two bounds overlap at the point, both get
    // the link.
    for (const Ref<Graphic>& graphic : GraphicView::GraphicList(page.graphics())) {
        if (!NSPointInRect(point, graphic->bounds())) continue;
        result = GraphicsLinked;
        if (usable) linkGraphic(page, graphic.get(), url, title);
    }
    if (result == GraphicsLinked) return result;
    if (!usable) return NewGraphic;
    return placeLinkedTextEffect(page, url, title, point) ? NewGraphic : NothingMade;
}

// Called after the record is set, so the inspector opens on a graphic that already has its link.
void LinkDrops::afterDrop(GraphicViewGravix& page)
{
    if (Window* window = page.window()) window->makeKeyAndOrderFront();
    if (InspectorServices* inspector = ApplicationServices::shared().inspector()) inspector->loadHtmlInspector();
    page.updateInspector();
    if (NSApp) NSApp->updateWindows();
}
