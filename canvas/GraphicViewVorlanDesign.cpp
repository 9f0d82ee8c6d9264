/*
 * Sets up a page view and binds command names to its methods. Both constructors register the
 * commands, so a page made without a frame answers them too. Zooming, deleting and selecting are
 * bound here, while the grouping and background image commands are added by their own register
 * methods. The grouping methods at the end pass straight on to grouping_.
 */
#include "canvas/GraphicViewVorlanDesign.h"
#include "canvas/GroupingCommands.h"
#include "graphics/VDDefaults.h"
#include "platform/appkit/MenuItem.h"

QUILLO_DEFINE_CLASS(GraphicViewVorlanDesign, GraphicView)

GraphicViewVorlanDesign::GraphicViewVorlanDesign()
{
    registerFrameworkCommands();
}

// The page's unit is the application's length unit ("RulerUnits"), read where the application reads it.
GraphicViewVorlanDesign::GraphicViewVorlanDesign(NSRect frame) : GraphicView(frame)
{
    registerFrameworkCommands();
    // setUnits keeps the two lowest bits, so a stored 5 would become 1.
    setUnits(VDGetDefaultIntValue(QStringLiteral("RulerUnits")));
    cache(bounds(), false);
}

void GraphicViewVorlanDesign::registerFrameworkCommands()
{
    addAction(QStringLiteral("zoomIn"), [this](Object* sender) { zoomIn(sender); });
    addAction(QStringLiteral("zoomOut"), [this](Object* sender) { zoomOut(sender); });
    addAction(QStringLiteral("zoomFromTag"), [this](Object* sender) {
        // The tag carries the zoom, so a sender that is not a menu item is ignored.
        if (auto item = dynamic_cast<MenuItem*>(sender)) zoomFromTag(item->tag());
    });
    addAction(QStringLiteral("delete"), [this](Object* sender) {
        deleteSelection(sender);
        updateInspector();
    });
    addAction(QStringLiteral("selectAll"), [this](Object* sender) {
        selectAll(sender);
        updateInspector();
    });
    grouping_->registerFrameworkGroupingCommands();
    registerTemplateImageCommands();
}

void GraphicViewVorlanDesign::boxGroup(Object* sender) { grouping_->boxGroup(sender); }
void GraphicViewVorlanDesign::clipGroup(Object* sender) { grouping_->clipGroup(sender); }
bool GraphicViewVorlanDesign::canClipGroupSelection() const { return grouping_->canClipGroupSelection(); }
std::optional<bool> GraphicViewVorlanDesign::validateGroupingCommand(const QString& action) const
{
    return grouping_->validateFrameworkGroupingCommand(action);
}
