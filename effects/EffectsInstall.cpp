#include "effects/EffectsInstall.h"
#include "effects/PageEffectHooks.h"
#include "canvas/exchange/GravixImageFiles.h"
#include "canvas/mouse/PageMouseHandler.h"
#include "canvas/PathServices.h"
#include "canvas/undo/ArcMoveChange.h"
#include "canvas/undo/MoveBezierPoints.h"
#include "canvas/undo/MovePointChange.h"
#include "effects/shapes/Arc.h"
#include "effects/text/GXGraphic.h"
#include "effects/text/GXGraphicOutline.h"
#include "effects/paths/MBezier.h"
#include "effects/paths/MPoly.h"
#include "effects/paths/MPolyBez.h"
#include "effects/shapes/PaintBrush.h"
#include "effects/paths/PathResizeChange.h"
#include "effects/text/PathText.h"
#include "effects/patterns/PatternLibrary.h"
#include "graphics/KnobCodes.h"

namespace {

// Join Paths makes a poly-spline of any two point paths; Make Spline a Bezier path of a shape's or a
// line's outline, and a text effect's outline paths; outline paths are ordered by their anchors' rectangle.
void installPathMakers()
{
    PathServices::setJoiner([](Graphic* a, Graphic* b) -> Ref<Graphic> {
        auto* first = dynamic_cast<MPoly*>(a);
        auto* second = dynamic_cast<MPoly*>(b);
        if (!first || !second)
            return {};
        Ref<MPolyBez> joined = Graphic::make<MPolyBez>();
        return joined->initFromFirst(first, second) ? Ref<Graphic>(joined) : Ref<Graphic>();
    });
    PathServices::setSplineMaker([](Graphic* source) -> Ref<Graphic> {
        Ref<MBezier> spline = Graphic::make<MBezier>();
        return spline->initFromGraphic(source) ? Ref<Graphic>(spline) : Ref<Graphic>();
    });
    PathServices::setOutliner([](Graphic* graphic, GraphicView* page) {
        auto* text = dynamic_cast<GXGraphic*>(graphic);
        return text ? GXGraphicOutline::makeOutlineInView(*text, page) : QList<Ref<Graphic>>();
    });
    PathServices::setEndPointsRect([](const Graphic& path) {
        const auto* bezier = dynamic_cast<const MBezier*>(&path);
        return bezier ? bezier->getEndPointsRect() : path.bounds();
    });
}

// Bind Text sets a text effect along a Bezier path; Ungroup takes a path text apart into its path and
// its text; Split Path gives the two pieces of a path split at its selected point.
void installPathParts()
{
    PathServices::setBinder([](const QList<Ref<Graphic>>& pair) {
        Ref<PathText> bound = Graphic::make<PathText>();
        return bound->initList(pair) ? Ref<Graphic>(bound) : Ref<Graphic>();
    });
    PathServices::setUnbinder([](Graphic* holder) {
        QList<Ref<Graphic>> parts;
        if (const auto* text = dynamic_cast<const PathText*>(holder))
            text->transferSubGraphicsTo([&parts](Graphic* part, int) { parts.append(Ref<Graphic>(part)); }, 0);
        return parts;
    });
    PathServices::setSplitter([](Graphic* graphic) {
        QList<Ref<Graphic>> pieces;
        if (auto* path = dynamic_cast<MPoly*>(graphic); path && !path->splitIntoList(&pieces))
            pieces.clear();
        return pieces;
    });
}

// An edit of a brush stroke's points, and its undo, carry its widths along.
void installPointWidths()
{
    PathServices::setPointWidthsAccess(
        [](const Graphic& path) {
            const auto* brush = dynamic_cast<const PaintBrush*>(&path);
            std::vector<float> widths;
            for (int i = 0; brush && i <= brush->length(); ++i)
                widths.push_back(brush->weightAt(i));
            return widths;
        },
        [](Graphic& path, const std::vector<float>& widths) {
            auto* brush = dynamic_cast<PaintBrush*>(&path);
            if (brush && widths.size() == std::size_t(brush->length()) + 1)
                brush->setWeights(widths.data());
        });
}

// A drag of an arc's knob is undone by giving back its angles, radius and place together (the bounds
// alone, which the record of other graphics keeps, would leave the sweep as it was dragged). A drag of a
// point path's point is undone as a move of that point, of a Bezier path's point or controls as a move
// of them; a path that resizes as a box (a star) is undone by restoring its geometry, origin and points.
void installResizeRecords()
{
    PageMouseHandler::setResizeChangeMaker(&Arc::staticClass(), [](GraphicView* view, Graphic* graphic) {
        return Ref<Change>(makeRef<ArcMoveChange>(view, graphic));
    });
    PageMouseHandler::setResizeChangeMaker(&MPoly::staticClass(), [](GraphicView* view, Graphic* graphic) {
        if (graphic->handledByMetaGraphic(KnobCodes::ResizeOperation))
            return Ref<Change>(makeRef<PathResizeChange>(view, static_cast<MPoly*>(graphic)));
        return Ref<Change>(makeRef<MovePointChange>(view, graphic));
    });
    PageMouseHandler::setResizeChangeMaker(&MBezier::staticClass(), [](GraphicView* view, Graphic* graphic) {
        return Ref<Change>(makeRef<MoveBezierPoints>(view, graphic));
    });
}

}

void EffectsInstall::install()
{
    installPathMakers();
    installPathParts();
    installPointWidths();
    installResizeRecords();
    GravixImageFiles::setReader(
        [](const QString& path, NSPoint point) { return Ref<Graphic>(GXGraphic::newGXGfromGXImageFile(path, point)); });
    PageEffectHooks::install();
    PatternLibrary::install();
}
