#include "app/DocumentGravix.h"
#include "canvas/GraphicViewGravix.h"
#include "platform/appkit/PlatformImage.h"
#include "platform/appkit/Presenter.h"
#include "platform/foundation/StringTable.h"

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

QStringList DocumentGravix::openFileTypes()
{
    static const QStringList types = PlatformImage::imageFileTypes()
                                     + QStringList{QStringLiteral("quilloImage"), QStringLiteral("ps"),
                                                   QStringLiteral("GXimage")};
    return types;
}
