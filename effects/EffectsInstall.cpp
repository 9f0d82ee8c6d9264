#include "effects/EffectsInstall.h"
#include "canvas/exchange/GravixImageFiles.h"
#include "canvas/mouse/PageMouseHandler.h"
#include "canvas/page/PageCommandSet.h"
#include "canvas/undo/ArcMoveChange.h"
#include "canvas/undo/MoveBezierPoints.h"
#include "canvas/undo/MovePointChange.h"
#include "effects/PageEffectHooks.h"
#include "effects/paths/MBezier.h"
#include "effects/paths/MPoly.h"
#include "effects/paths/PathCommands.h"
#include "effects/paths/PathResizeChange.h"
#include "effects/patterns/PatternLibrary.h"
#include "effects/shapes/Arc.h"
#include "effects/text/GXGraphic.h"
#include "graphics/KnobCodes.h"

namespace {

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
    PageCommandSet::registerSet(QStringLiteral("Path"), [](GraphicView& page) {
        return std::unique_ptr<PageCommandSet>(std::make_unique<PathCommands>(page));
    });
    installResizeRecords();
    GravixImageFiles::setReader(
        [](const QString& path, NSPoint point) { return Ref<Graphic>(GXGraphic::newGXGfromGXImageFile(path, point)); });
    PageEffectHooks::install();
    PatternLibrary::install();
}
