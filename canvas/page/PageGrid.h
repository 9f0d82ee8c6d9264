#pragma once
#include "platform/appkit/Color.h"
#include "platform/foundation/Geometry.h"
#include <QByteArray>
#include <QList>

class DrawContext;
class Event;
class GraphicView;

// The square grid of a page: snapping of points, the step graphics snap to, the undoable grid settings
// and the user path the drawing subclass strokes. The settings themselves live in the page; every
// setter that changes one is one "Grid Change" undo record.
class PageGrid {
public:
    // The lines as a user path: four coordinates per line, one moveto (1) and one lineto (3) per line.
    struct UserPath {
        QList<float> coords;
        QByteArray ops;
        float bbox[4] = {0, 0, 0, 0};
        int length() const { return int(coords.size()); }
    };

    static constexpr float MinimumDrawnSpacing = 4;

    // Command held in the event suspends snapping; a null event does not.
    static bool overrideGrid(const Event* event);
    // The point snapped to the grid, to whole points when snapping is off, unchanged while Command is held.
    static NSPoint grid(const GraphicView& view, NSPoint point);
    static NSPoint grid(const GraphicView& view, NSPoint point, const Event* event);
    // The step graphics snap to: 1 when snapping is off or suspended, or the spacing is below 1.
    static float gridSpacing(const GraphicView& view, const Event* event);
    static float gridSpacing(const GraphicView& view);
    static float gridSpacingRegardless(const GraphicView& view);
    static float gridSpacingIfRequired(const GraphicView& view);
    static bool gridIsVisible(const GraphicView& view);
    static bool gridIsEnabled(const GraphicView& view);

    // The undoable setters; each does nothing (and records nothing) when it would change nothing.
    // The largest grid spacing a page takes: its shorter side, so that the grid always shows and
    // snapping keeps new graphics on the page.
    static float largestGridSpacing(const GraphicView& view);
    // Whether the spacing is one the page takes: more than 0 and at most the largest.
    static bool isUsableGridSpacing(const GraphicView& view, float spacing);
    // A spacing the page does not take changes nothing.
    static void setGridSpacing(GraphicView& view, float spacing);
    static void setGridVisible(GraphicView& view, bool flag);
    static void setGridEnabled(GraphicView& view, bool flag);
    static void setSnapToGrid(GraphicView& view, bool flag) { setGridEnabled(view, flag); }
    static void setGridColor(GraphicView& view, const Ref<Color>& color);
    static void setGridSpacingAndColor(GraphicView& view, float spacing, const Ref<Color>& color);
    // The stored values without a record; a spacing that is not positive keeps 10, a null colour
    // changes nothing.
    static void storeGridSpacing(GraphicView& view, float spacing);
    static void storeGridColor(GraphicView& view, Ref<Color> color);
    // The menu commands: toggle snapping or visibility and refresh the grid inspector.
    static void enableGrid(GraphicView& view);
    static void hideGrid(GraphicView& view);

    // Builds the lines for the page size at the spacing; NO (path untouched) when the spacing at the
    // zoom is below four device units or the spacing is not positive.
    static bool resetGUP(UserPath& path, NSSize pageSize, float spacing, float zoom);
    static bool resetGUP(UserPath& path, const GraphicView& view);

    // Strokes the grid in its colour with the thinnest line when it is shown and not too dense at the
    // page's zoom; answers whether it drew.
    static bool drawGrid(const GraphicView& view, DrawContext& context);

private:
    static void redrawPage(GraphicView& view);
    static void refreshGridInspector(GraphicView& view);
};
