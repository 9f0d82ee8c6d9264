/*
 * Runs the open panels for pictures and graphic lists and puts what was chosen on the current
 * page. Both commands end text editing before their panel appears and hand each chosen path back
 * to the document. A path with the quilloImage suffix is read as a list of graphics, and any other
 * becomes one picture.
 */
#include "app/documents/DocumentImport.h"
#include "app/documents/DocumentGravix.h"
#include "canvas/page/GraphicViewGravix.h"
#include "graphics/pictures/Image.h"
#include "platform/appkit/images/PlatformImage.h"
#include "platform/appkit/presenters/Presenter.h"
#include "platform/foundation/StringTable.h"
#include <QFileInfo>

void DocumentImport::openImage()
{
    OpenPanelRequest request;
    request.title = localized("Quillo", "Open Image");
    request.allowedFileTypes = {QStringLiteral("quilloImage")};
    document_.clearEditor();
    const PanelAnswer answer = Presenter::current()->runOpenPanel(request);
    if (answer.ok && !answer.path().isEmpty())
        document_.readImage(answer.path());
}

bool DocumentImport::readImage(const QString& path)
{
    if (GraphicView::loadQuilloListFromFile(path, document_.currentPage()))
        return true;
    NSRunAlertPanel(localized("Quillo", "Open Image"), localized("vorlanLib", "Can't open file."),
                    localized("vorlanLib", "OK"));
    return false;
}

void DocumentImport::import()
{
    OpenPanelRequest request;
    request.title = localized("Quillo", "Import");
    request.allowedFileTypes = document_.openFileTypes();
    request.allowsMultipleSelection = true;
    document_.clearEditor();
    const PanelAnswer answer = Presenter::current()->runOpenPanel(request);
    GraphicView* page = document_.currentPage();
    if (!answer.ok || !page)
        return;
    // Measured once before the loop, so all chosen files are given the same middle point of the
    // visible area.
    const NSRect visible = page->visibleRect();
    for (const QString& path : answer.paths)
        document_.importFile(path, NSMakePoint(NSMidX(visible), NSMidY(visible)));
    page->updateInspector();
}

bool DocumentImport::importFile(const QString& path, NSPoint point)
{
    GraphicView* page = document_.currentPage();
    if (!page)
        return false;
    if (QFileInfo(path).suffix() == QLatin1String("quilloImage"))
        return document_.readImage(path);
    Ref<Image> image = Graphic::make<Image>();
    if (!image->initWithFile(path)) {
        NSRunAlertPanel(localized("Quillo", "Import"), Image::importFailureMessage(path), localized("vorlanLib", "OK"));
        return false;
    }
    // The picture is scaled to the page's zoom before it is placed: at zoom 2 the call gets 2 and
    // 1, and at zoom 1 it is left out.
    const float one = 1, zoom = page->zoom();
    if (zoom != 1)
        image->zoomGraphicTo(&zoom, &one);
    page->deselectAll(page);
    return page->placeGraphic(image.get(), point, true);
}
