// Aligning, distributing and flipping the drawing page's selection.
#include "canvas/commands/AlignmentCommands.h"
#include "canvas/undo/AlignGraphicsChange.h"
#include "canvas/undo/ChangeScope.h"
#include "canvas/undo/DistributeGraphicsChange.h"
#include "canvas/undo/SelectorChange.h"
#include "graphics/Graphic.h"
#include <cmath>

// Lines up, spreads and flips the selected graphics of a drawing page. Aligning and distributing
// reduce a rectangle to one number per direction through keyX and keyY, then move a graphic by the
// difference of two such numbers; a setting of 0 leaves its direction out. Both measure the
// selection's box before the first move, because redrawMovedSelection has to cover the old places
// as well as the new ones. In align the order of the selection matters, since the other graphics
// follow its first one. The public commands align, distribute and the flips each open a
// ChangeScope of their own, while gridAlignVert leaves that to its caller.
float AlignmentCommands::keyX(const NSRect& rect, int leftRight)
{
    switch (leftRight) {
    case 1: return rect.origin.x;
    case 2: return rect.origin.x + rect.size.width / 2;
    case 3: return rect.origin.x + rect.size.width;
    default: return 0;
    }
}

// The y axis runs upward, so the top edge is the origin plus the height: with y 10 and height 30,
// modes 1, 2 and 3 give 40, 25 and 10.
float AlignmentCommands::keyY(const NSRect& rect, int topBottom)
{
    switch (topBottom) {
    case 1: return rect.origin.y + rect.size.height;
    case 2: return rect.origin.y + rect.size.height / 2;
    case 3: return rect.origin.y;
    default: return 0;
    }
}

void AlignmentCommands::redrawMovedSelection(const NSRect& before)
{
    page_.cache(NSUnionRect(before, GraphicView::getBBoxOfArray(page_.state().slist)));
    page_.flushWindow();
}

// ---- Align

void AlignmentCommands::align()
{
    const GraphicList selection = page_.state().slist;
    if (selection.isEmpty())
        return;
    const int topBottom = page_.alignTopBottom(), leftRight = page_.alignLeftRight();
    bool aligned = false;
    NSRect before;
    {
        // The inner block ends this change before the redraw below; the box is declared outside it
        // because the redraw still needs it.
        ChangeScope change(makeRef<AlignGraphicsChange>(&page_), &page_);
        before = GraphicView::getBBoxOfArray(selection);
        Graphic* first = selection.first().get();
        if (page_.alignToWhat() == AlignmentSettings::Grid) {
            gridAlignVert(topBottom, leftRight);
            before = NSUnionRect(before, first->extendedBounds());
            aligned = true;
        }
        // Read after the grid step, so that the others line up with the first graphic's snapped
        // place and not with its old one.
        const NSRect f = first->bounds();
        // Starts at 1 because the first graphic is the reference. A lone graphic that is not
        // aligned to the grid leaves the flag false, and nothing is redrawn.
        for (int i = 1; i < selection.size(); ++i) {
            Graphic* graphic = selection[i].get();
            const NSRect g = graphic->bounds();
            NSPoint offset;
            if (topBottom)
                offset.y = keyY(f, topBottom) - keyY(g, topBottom);
            if (leftRight)
                offset.x = keyX(f, leftRight) - keyX(g, leftRight);
            graphic->moveByIfCan(&offset);
            aligned = true;
        }
    }
    if (aligned)
        redrawMovedSelection(before);
}

void AlignmentCommands::gridAlignVert(int topBottom, int leftRight)
{
    if (page_.state().slist.isEmpty())
        return;
    Graphic* graphic = page_.state().slist.first().get();
    const NSRect b = graphic->bounds();
    const bool snapping = page_.gridIsEnabled();
    const float spacing = page_.state().gridSpacing;
    const auto snap = [snapping, spacing](float c) {
        // Rounds to the nearest multiple, halves going up: with spacing 8, an edge at 21 gives
        // floor(3.125) * 8 = 24, an offset of 3. Without snapping, 20.4 goes to 20.
        return snapping ? std::floor(c / spacing + 0.5f) * spacing : std::floor(c + 0.5f);
    };
    NSPoint offset;
    if (topBottom)
        offset.y = snap(keyY(b, topBottom)) - keyY(b, topBottom);
    if (leftRight)
        offset.x = snap(keyX(b, leftRight)) - keyX(b, leftRight);
    graphic->moveByIfCan(&offset);
}

// ---- Distribute

namespace {

// Inserts before the first element whose key is larger, so that equal keys keep their arrival order.
void insertSorted(GraphicView::GraphicList& list, const Ref<Graphic>& graphic, float (*key)(const NSRect&, int),
                  int mode)
{
    // With mode 0 the key is 0 for every rectangle, so the search below would end at the tail
    // anyway.
    if (!mode) {
        list.append(graphic);
        return;
    }
    const float value = key(graphic->bounds(), mode);
    int at = 0;
    // Passing equal keys as well is what keeps ties in arrival order: a new 10 put into 10, 20
    // lands at index 1.
    while (at < list.size() && key(list[at]->bounds(), mode) <= value)
        ++at;
    list.insert(at, graphic);
}

}

AlignmentCommands::GraphicList AlignmentCommands::sortXList(const GraphicList& selection, int leftRight)
{
    GraphicList sorted;
    for (auto it = selection.crbegin(); it != selection.crend(); ++it)
        insertSorted(sorted, *it, &keyX, leftRight);
    return sorted;
}

AlignmentCommands::GraphicList AlignmentCommands::sortYList(const GraphicList& selection, int topBottom)
{
    GraphicList sorted;
    for (auto it = selection.crbegin(); it != selection.crend(); ++it)
        insertSorted(sorted, *it, &keyY, topBottom);
    return sorted;
}

void AlignmentCommands::getDx(float* dx, float* dy, const NSRect& left, const NSRect& right, const NSRect& bottom,
                              const NSRect& top, int count) const
{
    const int leftRight = page_.alignLeftRight(), topBottom = page_.alignTopBottom();
    // A row of n graphics has n - 1 gaps: four graphics with outer keys 10 and 100 are 30 apart.
    // The caller must pass at least 2, or this divides by zero.
    const float steps = float(count - 1);
    *dx = (keyX(right, leftRight) - keyX(left, leftRight)) / steps;
    *dy = (keyY(top, topBottom) - keyY(bottom, topBottom)) / steps;
}

void AlignmentCommands::distribute()
{
    const int count = int(page_.state().slist.size());
    if (count < 3)
        return;
    const int topBottom = page_.alignTopBottom(), leftRight = page_.alignLeftRight();
    ChangeScope change(makeRef<DistributeGraphicsChange>(&page_), &page_);
    const NSRect before = GraphicView::getBBoxOfArray(page_.state().slist);
    const GraphicList byX = sortXList(page_.state().slist, leftRight);
    const GraphicList byY = sortYList(page_.state().slist, topBottom);
    // These are copies taken before the loop, which visits the outer graphics too; the start and
    // the step must not shift while graphics move.
    const NSRect left = byX.first()->bounds(), right = byX.last()->bounds();
    const NSRect bottom = byY.first()->bounds(), top = byY.last()->bounds();
    float dx = 0, dy = 0;
    getDx(&dx, &dy, left, right, bottom, top, count);
    const float sx = keyX(left, leftRight), sy = keyY(bottom, topBottom);
    for (int i = 0; i < byY.size(); ++i) {
        Graphic* graphic = byY[i].get();
        const NSRect g = graphic->bounds();
        // The loop runs in vertical order, so the graphic's rank from left to right has to be
        // looked up separately.
        const int j = int(byX.indexOf(byY[i]));
        // The offset is rounded up to a whole number: for keys 10, 35 and 71 the step is 30.5, the
        // middle one should go to 40.5, and ceil(5.5) moves it by 6 to 41.
        NSPoint offset;
        if (leftRight)
            offset.x = std::ceil(sx + dx * float(j) - keyX(g, leftRight));
        if (topBottom)
            offset.y = std::ceil(sy + dy * float(i) - keyY(g, topBottom));
        graphic->moveBy(&offset);
    }
    redrawMovedSelection(before);
}

// ---- Flips

void AlignmentCommands::flipH() { flip(QStringLiteral("hFlip"), QStringLiteral("flipH"), QStringLiteral("Flip Horizontal")); }
void AlignmentCommands::flipV() { flip(QStringLiteral("vFlip"), QStringLiteral("flipV"), QStringLiteral("Flip Vertical")); }

// The setter toggles whatever it is handed, so undo and redo flip each graphic back on its own.
void AlignmentCommands::flip(const QString& getter, const QString& setter, const QString& name)
{
    if (page_.state().slist.isEmpty())
        return;
    ChangeScope change(makeRef<SelectorChange>(&page_, getter, setter, int(AttributeType::Bool), name), &page_);
    page_.graphicsPerform(setter, true);
    page_.flushWindow();
}

// ---- Validation

std::optional<bool> AlignmentCommands::validateMenuItem(const QString& action) const
{
    const qsizetype selected = page_.state().slist.size();
    if (action == QLatin1String("flipH") || action == QLatin1String("flipV"))
        return selected > 0;
    if (action == QLatin1String("distribute"))
        return selected > 2;
    // At least one direction must be chosen, as align moves nothing to line up when both modes are
    // 0.
    if (action == QLatin1String("align"))
        return (page_.alignTopBottom() || page_.alignLeftRight())
            && (selected > 1 || (selected == 1 && page_.gridIsEnabled()));
    return std::nullopt;
}
