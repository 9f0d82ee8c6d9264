/*
 * Snaps points to a square grid, changes the grid settings kept in the page's state, and builds
 * and strokes the grid lines. Snapping and showing are separate: the snapping queries read
 * gridDisabled, while drawGrid reads only showGrid. The set methods compare with the stored value
 * first, then open a ChangeScope, store the value, and redraw the whole page where its lines
 * change. The store methods write without a record, so they suit callers that handle undo
 * themselves or need none.
 */
#include "canvas/page/PageGrid.h"
#include <algorithm>
#include "canvas/page/GraphicView.h"
#include "canvas/page/PageArchive.h"
#include "canvas/undo/ChangeScope.h"
#include "canvas/undo/ValueChange.h"
#include "graphics/ApplicationServices.h"
#include "graphics/GraphicDrawing.h"
#include "graphics/InspectorServices.h"
#include "platform/appkit/events/Event.h"
#include "platform/appkit/views/Window.h"
#include "platform/dps/DrawContext.h"
#include <cmath>

namespace {

const Event* currentEventOf(const GraphicView& view)
{
    Window* window = view.window();
    return window ? window->currentEvent() : nullptr;
}

// Rounds to the nearest multiple, halves upwards: with spacing 10, 14 gives 10, 15 gives 20 and -5
// gives 0. The spacing divides, so it must not be 0.
float snapped(float c, float spacing)
{
    return std::floor(c / spacing + 0.5f) * spacing;
}

} // namespace

bool PageGrid::overrideGrid(const Event* event)
{
    return event && (event->modifierFlags() & NSCommandKeyMask);
}

NSPoint PageGrid::grid(const GraphicView& view, NSPoint point)
{
    return grid(view, point, currentEventOf(view));
}

NSPoint PageGrid::grid(const GraphicView& view, NSPoint point, const Event* event)
{
    // Tested before the grid flag, so that Command also suspends the rounding to whole points
    // below.
    if (overrideGrid(event))
        return point;
    if (!gridIsEnabled(view))
        return NSMakePoint(std::floor(point.x + 0.5f), std::floor(point.y + 0.5f));
    const float spacing = gridSpacingRegardless(view);
    return NSMakePoint(snapped(point.x, spacing), snapped(point.y, spacing));
}

float PageGrid::gridSpacing(const GraphicView& view)
{
    return gridSpacing(view, currentEventOf(view));
}

float PageGrid::gridSpacing(const GraphicView& view, const Event* event)
{
    const float spacing = gridSpacingRegardless(view);
    if (!gridIsEnabled(view) || spacing < 1 || overrideGrid(event))
        return 1;
    return spacing;
}

float PageGrid::gridSpacingRegardless(const GraphicView& view)
{
    // The qualified call takes GraphicView's own gridSpacing even where a subclass overrides it.
    return view.GraphicView::gridSpacing();
}

// Unlike gridSpacing, this ignores Command and passes on a spacing below 1 as it is.
float PageGrid::gridSpacingIfRequired(const GraphicView& view)
{
    return gridIsEnabled(view) ? gridSpacingRegardless(view) : 1;
}

bool PageGrid::gridIsVisible(const GraphicView& view)
{
    return view.state().flags.showGrid;
}

bool PageGrid::gridIsEnabled(const GraphicView& view)
{
    return !view.state().flags.gridDisabled;
}

float PageGrid::largestGridSpacing(const GraphicView& view)
{
    const NSSize page = view.bounds().size;
    // An 800 by 600 page gives 600. The lower limit of 1 keeps the answer positive for an empty
    // page.
    return std::max(1.0f, std::min(page.width, page.height));
}

bool PageGrid::isUsableGridSpacing(const GraphicView& view, float spacing)
{
    return spacing > 0 && spacing <= largestGridSpacing(view);
}

void PageGrid::setGridSpacing(GraphicView& view, float spacing)
{
    if (spacing == gridSpacingRegardless(view) || !isUsableGridSpacing(view, spacing))
        return;
    // Opened while the view still holds the old spacing, and kept open until the redraw is done.
    ChangeScope change(makeRef<GridChange>(&view), &view);
    storeGridSpacing(view, spacing);
    if (gridIsVisible(view))
        redrawPage(view);
}

void PageGrid::setGridVisible(GraphicView& view, bool flag)
{
    if (flag == gridIsVisible(view))
        return;
    ChangeScope change(makeRef<GridChange>(&view), &view);
    view.state().flags.showGrid = flag;
    redrawPage(view);
}

// Needs no redraw, because drawGrid does not look at the snapping flag.
void PageGrid::setGridEnabled(GraphicView& view, bool flag)
{
    if (flag == gridIsEnabled(view))
        return;
    ChangeScope change(makeRef<GridChange>(&view), &view);
    view.state().flags.gridDisabled = !flag;
}

void PageGrid::setGridColor(GraphicView& view, const Ref<Color>& color)
{
    const Ref<Color> current = view.gridColor();
    if (!color || (current && current->isEqual(color.get())))
        return;
    ChangeScope change(makeRef<GridChange>(&view), &view);
    storeGridColor(view, color);
    if (gridIsVisible(view))
        redrawPage(view);
}

void PageGrid::storeGridSpacing(GraphicView& view, float spacing)
{
    view.state().gridSpacing = PageArchive::usableGridSpacing(spacing);
}

void PageGrid::storeGridColor(GraphicView& view, Ref<Color> color)
{
    if (color)
        view.state().gridColor = std::move(color);
}

// Changes both under a single record. The two are judged apart: a new colour is still stored when
// the spacing is refused, and the other way round.
void PageGrid::setGridSpacingAndColor(GraphicView& view, float spacing, const Ref<Color>& color)
{
    const Ref<Color> current = view.gridColor();
    const bool colorDiffers = color && !(current && current->isEqual(color.get()));
    const bool spacingDiffers = spacing != gridSpacingRegardless(view) && isUsableGridSpacing(view, spacing);
    if (!colorDiffers && !spacingDiffers)
        return;
    ChangeScope change(makeRef<GridChange>(&view), &view);
    storeGridColor(view, color);
    if (spacingDiffers)
        storeGridSpacing(view, spacing);
    if (gridIsVisible(view))
        redrawPage(view);
}

void PageGrid::enableGrid(GraphicView& view)
{
    setGridEnabled(view, !gridIsEnabled(view));
    refreshGridInspector(view);
}

void PageGrid::hideGrid(GraphicView& view)
{
    setGridVisible(view, !gridIsVisible(view));
    refreshGridInspector(view);
}

bool PageGrid::resetGUP(UserPath& path, const GraphicView& view)
{
    return resetGUP(path, view.bounds().size, gridSpacingRegardless(view), view.zoom());
}

bool PageGrid::resetGUP(UserPath& path, NSSize pageSize, float spacing, float zoom)
{
    // Written as a negated comparison so that a NaN spacing is refused too. Spacing 10 at zoom
    // 0.25 comes to 2.5, below the minimum of 4, so no lines are built.
    if (!(spacing > 0) || spacing * zoom < MinimumDrawnSpacing)
        return false;
    // A 100 by 50 page at spacing 20 gets 2 horizontal lines (y 20 and 40) and 5 vertical ones (x
    // 20 to 100), hence 28 coordinates and 14 operators. Counting starts at 1, so no line lies on
    // the edges at 0.
    const int horizontal = int(std::floor(pageSize.height / spacing));
    const int vertical = int(std::floor(pageSize.width / spacing));
    path.coords.clear();
    path.coords.reserve(4 * (horizontal + vertical));
    for (int k = 1; k <= horizontal; ++k)
        path.coords << 0 << k * spacing << pageSize.width << k * spacing;
    for (int k = 1; k <= vertical; ++k)
        path.coords << k * spacing << 0 << k * spacing << pageSize.height;
    path.ops.clear();
    for (int line = 0; line < horizontal + vertical; ++line)
        path.ops.append(char(1)).append(char(3));
    path.bbox[0] = 0;
    path.bbox[1] = 0;
    // One unit past the page, so that a line exactly on the far edge, such as x 100 above, lies
    // inside the box.
    path.bbox[2] = pageSize.width + 1;
    path.bbox[3] = pageSize.height + 1;
    return true;
}

void PageGrid::redrawPage(GraphicView& view)
{
    view.cache(view.bounds(), false);
    if (Window* window = view.window())
        window->flushWindow();
}

void PageGrid::refreshGridInspector(GraphicView& view)
{
    if (InspectorServices* inspector = ApplicationServices::shared().inspector())
        inspector->updateGridInspectorForView(&view);
}

bool PageGrid::drawGrid(const GraphicView& view, DrawContext& context)
{
    UserPath path;
    // A spacing larger than both sides of the page builds successfully but without lines, so the
    // empty path is checked as well.
    if (!gridIsVisible(view) || !resetGUP(path, view) || path.coords.isEmpty())
        return false;
    context.gsave();
    setDrawingColor(context, view.gridColor().get());
    context.setlinewidth(0);
    context.doUserPath(path.coords.constData(), path.length(),
                       reinterpret_cast<const unsigned char*>(path.ops.constData()), int(path.ops.size()),
                       DrawContext::UserPathAction::Stroke);
    context.grestore();
    return true;
}
