// The HTML menu's template, sample and help documents.
#include "app/documents/HTMLDocuments.h"
#include "app/AppGravix.h"
#include "app/documents/DocumentGravix.h"
#include "canvas/page/GraphicViewVorlanDesign.h"
#include "platform/appkit/presenters/Presenter.h"
#include "platform/appkit/views/Window.h"
#include "platform/foundation/Resources.h"
#include "platform/foundation/StringTable.h"
#include <QFileInfo>

Ref<Object> HTMLDocuments::loadHTMLFile(const QString& name)
{
    const QString path = Resources::pathFor(name + QStringLiteral(".quillo"));
    // The lookup can answer an empty path or one with no file behind it; both end in the alert,
    // before the application is asked to open anything.
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        const QString message = localized(QStringLiteral("Quillo"), QStringLiteral("Couldn't find HTML file:  %@.quillo"));
        NSRunAlertPanel(localized(QStringLiteral("Quillo"), QStringLiteral("Online Manual")),
                        QString(message).replace(QLatin1String("%@"), name), localized("vorlanLib", "OK"));
        return nullptr;
    }
    Ref<Object> opened = app_.openDocFromFile(path);
    auto* document = dynamic_cast<DocumentGravix*>(opened.get());
    // Null, or an object of another class, goes back as it came, without the HTML set-up.
    if (!document)
        return opened;
    document->setIsHTML(true);
    // Cleaning follows the switch to HTML mode, so dirt the switch may leave on the page is
    // cleared with it.
    if (GraphicViewVorlanDesign* page = document->view())
        page->cleanUpDirt();
    if (Window* window = document->window())
        window->makeKeyAndOrderFront();
    return opened;
}
