#pragma once
#include "canvas/page/GraphicViewVorlanDesign.h"
#include <optional>

class MenuItem;

// The drawing page's Align as Chosen, Distribute as Chosen and flips, each one undoable change, with
// the enabling of their menu items. The page's alignment settings say which edges or centres line up.
class AlignmentCommands {
public:
    using GraphicList = GraphicView::GraphicList;

    explicit AlignmentCommands(GraphicViewVorlanDesign& page) : page_(page) {}

    // The other selected graphics line up with the first selected one, which first goes onto the grid
    // when the page aligns to the grid (and snaps). Moves only graphics that can move.
    void align();
    // Moves the first selected graphic so that its chosen edges or centres lie on the grid (whole
    // points without snapping); mode 0 leaves that direction alone.
    void gridAlignVert(int topBottom, int leftRight);
    // Three or more selected graphics are spread at equal steps between the outermost two, which stay.
    void distribute();
    // The selection in ascending order of the chosen horizontal (vertical) edge or centre, taken from
    // the last selected to the first, ties keeping the one taken first in front; mode 0 keeps that order.
    static GraphicList sortXList(const GraphicList& selection, int leftRight);
    static GraphicList sortYList(const GraphicList& selection, int topBottom);
    // The equal steps between the outermost graphics of the sorted lists.
    void getDx(float* dx, float* dy, const NSRect& left, const NSRect& right, const NSRect& bottom,
               const NSRect& top, int count) const;
    void flipH();
    void flipV();

    // The chosen horizontal or vertical edge or centre of a rectangle; mode 0 answers 0.
    static float keyX(const NSRect& rect, int leftRight);
    static float keyY(const NSRect& rect, int topBottom);

    // Whether the item's command is enabled; none for the page's other commands.
    std::optional<bool> validateMenuItem(const QString& action) const;

private:
    void flip(const QString& getter, const QString& setter, const QString& name);
    // The redraw after the selection moved from the area it covered before.
    void redrawMovedSelection(const NSRect& before);

    GraphicViewVorlanDesign& page_;
};
