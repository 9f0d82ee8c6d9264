#pragma once
#include "canvas/page/GraphicView.h"
#include <functional>
#include <optional>

class MenuItem;

// The arrange commands of one page: lock, the order of the selection in the page's list, alignment and
// the other edits of the selection that the Arrange menu sends, with the enabling of their menu items.
class ArrangeCommands {
public:
    using GraphicList = GraphicView::GraphicList;

    explicit ArrangeCommands(GraphicView& page) : page_(page) {}

    // Adds the page's actions of the Arrange menu.
    void registerArrangeCommands();

    // Lock: the selected graphics are locked and deselected, as one undoable change.
    void lock(Object* sender);
    // Unlock: every graphic and every layer of the page is unlocked, as one undoable change.
    void unlock(Object* sender);
    // The selection to the front or the back of the page, keeping its order, as one undoable change.
    void bringToFront(Object* sender);
    void sendToBack(Object* sender);
    // Not undoable: each selected graphic moves one place toward the front or the back.
    void bringCloser(Object* sender);
    void sendFurther(Object* sender);
    // The list steps of the ordering commands and their records; nothing is redrawn.
    void bringGraphicsToFront(const GraphicList& graphics);
    void sendGraphicsToBack(const GraphicList& graphics);
    void bringGraphicsCloser(const GraphicList& graphics);
    void sendGraphicsFurther(const GraphicList& graphics);
    // Not undoable: the selection's edges or centres are lined up with the outermost one.
    void alignLeftEdges(Object* sender);
    void alignRightEdges(Object* sender);
    void alignBottomEdges(Object* sender);
    void alignTopEdges(Object* sender);
    void alignVerticalCenters(Object* sender);
    void alignHorizontalCenters(Object* sender);
    // Not undoable: natural aspect ratio, radius and rotation of the selection, and the grid commands.
    void changeAspectRatio(Object* sender);
    void takeRadiusValueFrom(float radius);
    void takeRotationValueFrom(float rotation);
    void alignToGrid(Object* sender);
    void sizeToGrid(Object* sender);
    // The font panel's change of font: the page takes it only as its window's first responder.
    void changeFont(Object* sender);
    // The selection converts its fonts through the font manager, as one undoable "Font Change".
    void changeFontOfSelection(Object* sender);
    // Shows the selection's font in the font panel: the first font of its texts, several when another
    // text has a different one.
    void updateFontManager();
    // Whether the arrange command of the item is enabled; none when the item sends another action.
    std::optional<bool> validateArrangeItem(const MenuItem* item) const;

private:
    // Redraws the selection around the edit and marks the document edited, as edits outside the undo
    // list do.
    void changeSelectionUnrecorded(const std::function<void(Graphic&)>& edit);
    void alignSelection(float (*measure)(const NSRect&), bool largest, void (Graphic::*move)(const float*));

    GraphicView& page_;
};
