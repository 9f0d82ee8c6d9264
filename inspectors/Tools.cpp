/*
 * Builds the shared tools palette and passes a chosen tool on. create loads the interface,
 * fillTools lays the tool bar's cells out in a matrix, and doStuff selects the first cell. A
 * choice goes to the main window's delegate if that is a ToolBarDelegate, otherwise to the
 * application as a drawing class.
 */
#include "inspectors/Tools.h"
#include "app/AppVorlanDesign.h"
#include "app/tools/ToolBar.h"
#include "app/tools/ToolBarDelegate.h"
#include "app/tools/ToolMatrix.h"
#include "graphics/VDDefaults.h"
#include "platform/appkit/interface/InterfaceLoader.h"
#include "platform/appkit/views/Panel.h"
#include "platform/appkit/views/WindowDelegate.h"
#include <QDebug>

QUILLO_DEFINE_CLASS(Tools, InterfaceOwner)

Tools::Tools()
{
    addOutlet(QStringLiteral("window"), &toolsPanel_);
    addOutlet(QStringLiteral("tools"), &tools_);
}

Tools* Tools::create()
{
    // Filled only after a successful load, so a failed one is tried again at the next call. The
    // holder is never deleted, which keeps the palette out of static destruction at exit.
    static auto* kept = new Ref<Tools>();
    if (!*kept) {
        Ref<Tools> made = makeRef<Tools>();
        if (!made->loadNib())
            return nullptr;
        made->doStuff();
        *kept = made;
    }
    return kept->get();
}

bool Tools::loadNib()
{
    QString error;
    // An unconnected outlet also counts as a failure, because fillTools and doStuff use both
    // without a check.
    if (!InterfaceLoader::loadPanel(QStringLiteral("Tools"), this, &error) || !toolsPanel_ || !tools_) {
        qWarning().noquote() << "The tools palette does not load:" << error;
        return false;
    }
    fillTools();
    return true;
}

void Tools::fillTools()
{
    NSSize cellSize;
    const std::vector<ToolCell> cells = ToolBar::interfaceCells(&cellSize);
    // At least 1, so an empty table still gives one row. The division below rounds up: 7 cells in
    // 2 columns need (7 + 1) / 2 = 4 rows.
    const int count = std::max<int>(int(cells.size()), 1);
    tools_->setCellSize(cellSize);
    tools_->renewRows((count + Columns - 1) / Columns, Columns);
    for (size_t i = 0; i < cells.size(); ++i)
        *tools_->cellAt(int(i) / Columns, int(i) % Columns) = cells[i];
    tools_->sizeToCells();
    tools_->setFrameOrigin(NSMakePoint(Margin, Margin));
    tools_->setAction([this](ToolMatrix* sender) { setCurrentGraphic(sender); });
    const NSSize size = tools_->frame().size;
    toolsPanel_->setContentSize(NSMakeSize(size.width + 2 * Margin, size.height + 2 * Margin));
}

void Tools::doStuff()
{
    tools_->selectCellAt(0, 0);
    toolsPanel_->setFloatingPanel(!VDGetDefaultBoolValue(QStringLiteral("DontFloatPanels")));
}

// The main document takes the tool as its strip's choice would give it.
void Tools::setCurrentGraphic(ToolMatrix* sender)
{
    Window* main = NSApp ? NSApp->mainWindow() : nullptr;
    if (auto* document = main ? dynamic_cast<ToolBarDelegate*>(main->delegate()) : nullptr)
        document->setCurrentGraphic(sender);
    else if (auto* app = dynamic_cast<AppVorlanDesign*>(NSApp))
        app->setCurrentGraphic(ToolBar::drawingClassForCell(sender->selectedCell()));
}

const Class* Tools::currentGraphic() const
{
    auto* app = dynamic_cast<AppVorlanDesign*>(NSApp);
    return app ? app->currentGraphic() : nullptr;
}

void Tools::chooseTag(int tag)
{
    tools_->selectCellWithTag(tag);
    setCurrentGraphic(tools_.get());
}

void Tools::editParaText(Object*)
{
    chooseTag(ToolBar::paraTextTag);
}

void Tools::editMetaText(Object*)
{
    chooseTag(ToolBar::metaTextTag);
}

void Tools::select(Object*)
{
    tools_->selectCellAt(0, 0);
    // Unlike chooseTag, this goes straight to the application, with null for no drawing class.
    if (auto* app = dynamic_cast<AppVorlanDesign*>(NSApp))
        app->setCurrentGraphic(nullptr);
}
