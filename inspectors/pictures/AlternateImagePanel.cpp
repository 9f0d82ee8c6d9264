/*
 * Runs an open panel limited to the platform's image file types and returns the first chosen path,
 * or an empty string when the answer is not ok or has no paths.
 */
#include "inspectors/pictures/AlternateImagePanel.h"
#include "platform/appkit/images/PlatformImage.h"
#include "platform/appkit/presenters/Presenter.h"
#include "platform/foundation/StringTable.h"

QString AlternateImagePanel::loadAlternateImagePath()
{
    OpenPanelRequest request;
    request.title = localized(QStringLiteral("Quillo"), QStringLiteral("Open Image"));
    request.allowedFileTypes = PlatformImage::imageFileTypes();
    const PanelAnswer answer = Presenter::current()->runOpenPanel(request);
    return answer.ok && !answer.paths.isEmpty() ? answer.paths.first() : QString();
}
