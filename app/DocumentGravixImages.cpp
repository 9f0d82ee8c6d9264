/*
 * Brings files from disk into the current page, either through an open panel or by a given path.
 * Files with the quilloImage suffix are loaded as a list of graphics by readImage; other files
 * become a single Image graphic placed at a point. Failures are reported to the user in an alert
 * here, so callers need not show one of their own.
 */
#include "app/DocumentGravix.h"
#include "canvas/GraphicViewGravix.h"
#include "graphics/Image.h"
#include "platform/appkit/PlatformImage.h"
#include "platform/appkit/Presenter.h"
#include "platform/foundation/StringTable.h"
#include <QFileInfo>

void DocumentGravix::openImage(Object*)
{
    OpenPanelRequest request;
    request.title = localized("Quillo", "Open Image");
    request.allowedFileTypes = {QStringLiteral("quilloImage")};
    clearEditor();
    const PanelAnswer answer = Presenter::current()->runOpenPanel(request);
    if (answer.ok && !answer.path().isEmpty())
        readImage(answer.path());
}

bool DocumentGravix::readImage(const QString& path)
{
    if (GraphicView::loadQuilloListFromFile(path, currentPage()))
        return true;
    NSRunAlertPanel(localized("Quillo", "Open Image"), localized("vorlanLib", "Can't open file."),
                    localized("vorlanLib", "OK"));
    return false;
}

void DocumentGravix::import(Object*)
{
    OpenPanelRequest request;
    request.title = localized("Quillo", "Import");
    request.allowedFileTypes = openFileTypes();
    request.allowsMultipleSelection = true;
    clearEditor();
    const PanelAnswer answer = Presenter::current()->runOpenPanel(request);
    GraphicView* page = currentPage();
    // The page is checked only after the panel has run; without one the chosen files are dropped
    // silently.
    if (!answer.ok || !page)
        return;
    // Taken once before the loop, so several files share one centre: a visible area from 0,0 of
    // 400 by 300 gives 200,150 for each. A file that fails shows its alert and the loop goes on
    // with the next.
    const NSRect visible = page->visibleRect();
    for (const QString& path : answer.paths)
        importFile(path, NSMakePoint(NSMidX(visible), NSMidY(visible)));
    page->updateInspector();
}

bool DocumentGravix::importFile(const QString& path, NSPoint point)
{
    GraphicView* page = currentPage();
    if (!page)
        return false;
    // The point is not used on this path, since readImage takes none.
    if (QFileInfo(path).suffix() == QLatin1String("quilloImage"))
        return readImage(path);
    Ref<Image> image = Graphic::make<Image>();
    if (!image->initWithFile(path)) {
        NSRunAlertPanel(localized("Quillo", "Import"), Image::importFailureMessage(path), localized("vorlanLib", "OK"));
        return false;
    }
    // At zoom 1 the image needs no scaling; on a page at zoom 2 the call gets 2 and 1.
    const float one = 1, zoom = page->zoom();
    if (zoom != 1)
        image->zoomGraphicTo(&zoom, &one);
    page->deselectAll(page);
    return page->placeGraphic(image.get(), point, true);
}

QStringList DocumentGravix::openFileTypes()
{
    // Built on the first call and kept, so later changes to the platform's list of types are not
    // seen.
    static const QStringList types = PlatformImage::imageFileTypes()
                                     + QStringList{QStringLiteral("quilloImage"), QStringLiteral("ps"),
                                                   QStringLiteral("GXimage")};
    return types;
}
