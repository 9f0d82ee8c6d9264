#include "graphics/text/TextEditingServices.h"
#include "graphics/PageViewServices.h"
#include "platform/appkit/views/View.h"
#include "platform/appkit/views/Window.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Object.h"

namespace {

class NoTextEditingServices : public TextEditingServices {
public:
    // Without registered services there is no record to hand out, so callers get an empty
    // reference.
    Ref<Object> startEditingRecord(Graphic*, int, View*) override { return {}; }
    Ref<Object> endEditingRecord(Graphic*, int, View*) override { return {}; }
    void endRecord(Object*) override {}
    void disableChanges(View*) override {}
    void enableChanges(View*) override {}
    void deselectAll(View*) override {}
    void removeGraphic(View*, Graphic*) override {}
    void selectGraphic(View*, Graphic*) override {}
    void updateInspector(View*) override {}
};

NoTextEditingServices none;
TextEditingServices* shared = nullptr;

}

TextEditingServices& TextEditingServices::shared()
{
    // The leading :: picks the pointer above instead of this function of the same name.
    return ::shared ? *::shared : none;
}

void TextEditingServices::setShared(TextEditingServices* services)
{
    ::shared = services;
}

void TextEditingServices::raiseFault(const QString& graphic, int code)
{
    Exception::raise(QString::fromLatin1(Exception::InternalInconsistency),
                     QStringLiteral("Fault in %1: Code %2").arg(graphic).arg(code));
}

void TextEditingServices::checkEditorPlacement(const View* editor, const View* editView, const View* page,
                                               const QString& graphic)
{
    // Code 2 means the editor is missing or not directly inside the edit view; code 3 says the
    // same of the edit view and the page.
    if (!editor || editor->superview() != editView)
        raiseFault(graphic, 2);
    if (!editView || editView->superview() != page)
        raiseFault(graphic, 3);
}

void TextEditingServices::redrawFromPage(View* page, View* editView, NSRect rect)
{
    // A null page, or one that does not offer PageViewServices, ends here with nothing drawn.
    auto* services = dynamic_cast<PageViewServices*>(page);
    if (!services || !editView)
        return;
    // The page draws in its own coordinates, so the edit view's rectangle is converted first.
    const NSRect inPage = page->convertRectFromView(rect, editView);
    services->lockFocus();
    services->drawRect(inPage);
    services->unlockFocus();
    if (Window* window = page->window())
        window->flushWindow();
}
