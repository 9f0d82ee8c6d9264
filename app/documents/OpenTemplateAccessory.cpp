/*
 * Lets a template panel switch between two template folders through a radio matrix, and offers a
 * button that leaves the panel without a file. The controls find their panel by climbing from the
 * accessory's view, so the same code serves any dialog the view is put in.
 */
#include "app/documents/OpenTemplateAccessory.h"
#include "app/AppGravix.h"
#include <QDialog>
#include <QFileDialog>
#include <QPushButton>

QUILLO_DEFINE_CLASS(OpenTemplateAccessory, VDPanelAccessory)
QUILLO_DEFINE_CLASS(SaveTemplateAccessory, OpenTemplateAccessory)

namespace {
template <class Dialog>
Dialog* panelShowing(QWidget* view)
{
    // The climb starts at the parent and stops at the nearest dialog of the wanted type; a view in
    // no panel gives null.
    for (QWidget* w = view ? view->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* dialog = qobject_cast<Dialog*>(w))
            return dialog;
    return nullptr;
}
}

OpenTemplateAccessory& OpenTemplateAccessory::shared()
{
    static OpenTemplateAccessory* instance = newChild<OpenTemplateAccessory>(QStringLiteral("OpenTemplateAccessory"));
    return *instance;
}

SaveTemplateAccessory& SaveTemplateAccessory::instance()
{
    static SaveTemplateAccessory* instance = newChild<SaveTemplateAccessory>(QStringLiteral("SaveTemplateAccessory"));
    return *instance;
}

void OpenTemplateAccessory::connectControls()
{
    pathMatrix_ = RadioMatrix(child<QWidget>("pathMatrix"));
    pathMatrix_.selectCellWithTag(0);
    // The handler is attached after the first selection, so currentPath_ stays empty until
    // updatePath() or a click sets it.
    pathMatrix_.onSelect([this](int tag) { changeTemplatePath(tag); });
    if (auto* button = child<QPushButton>("justOpenANewOne"))
        QObject::connect(button, &QPushButton::clicked, [this] { justOpenANewOne(); });
}

void OpenTemplateAccessory::changeTemplatePath(int tag)
{
    auto* app = dynamic_cast<AppGravix*>(NSApp);
    if (!app || tag < 0)
        return;
    currentPath_ = app->templateDirectory(tag == 1);
    if (QFileDialog* panel = panelShowing<QFileDialog>(placeHolderView_))
        panel->setDirectory(currentPath_);
}

void OpenTemplateAccessory::justOpenANewOne()
{
    // The application is told before the panel is rejected, so the news is in when the panel's run
    // returns.
    if (auto* app = dynamic_cast<AppGravix*>(NSApp))
        app->noFileSelected();
    if (QDialog* panel = panelShowing<QDialog>(placeHolderView_))
        panel->reject();
}
