/*
 * Reads a picture file into an image and places it on the current page of the top document, making
 * a document when there is none. The image is scaled to the page's zoom before it is placed at the
 * centre of the visible rectangle.
 */
#include "app/documents/PicturePlacement.h"
#include "app/AppGravix.h"
#include "app/documents/DocumentGravix.h"
#include "canvas/page/GraphicViewGravix.h"
#include "graphics/pictures/Image.h"
#include "platform/appkit/presenters/Presenter.h"
#include "platform/appkit/views/Window.h"
#include "platform/foundation/StringTable.h"
#include <QFileInfo>

Ref<Object> PicturePlacement::placeFromFile(AppGravix& app, const QString& path)
{
    Ref<Image> image = Graphic::make<Image>();
    // The file is read before a document is sought, so a bad file does not leave an empty new
    // document behind.
    if (!image->initWithFile(path)) {
        NSRunAlertPanel(localized("vorlanLib", "Open"), Image::importFailureMessage(path), localized("vorlanLib", "OK"));
        return nullptr;
    }
    Window* window = app.topDocument();
    // The top window's delegate may be of another class; that counts as no document.
    Ref<DocumentGravix> document(window ? dynamic_cast<DocumentGravix*>(window->delegate()) : nullptr);
    if (!document)
        document = DocumentGravix::newDocument();
    GraphicView* page = document ? document->currentPage() : nullptr;
    if (!page)
        return nullptr;
    const float one = 1, zoom = page->zoom();
    if (zoom != 1)
        image->zoomGraphicTo(&zoom, &one);
    const NSRect visible = page->visibleRect();
    page->deselectAll(page);
    if (!page->placeGraphic(image.get(), NSMakePoint(NSMidX(visible), NSMidY(visible)), true))
        return nullptr;
    return Ref<Object>(document.get());
}
