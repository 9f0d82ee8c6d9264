#include "effects/paths/OutlinePaths.h"
#include "canvas/page/GraphicKinds.h"
#include "canvas/page/GraphicView.h"
#include "effects/paths/MBezier.h"
#include "graphics/Graphic.h"

namespace {

// The page rectangle of a path's anchors, its bounds for a graphic that is no Bezier path.
NSRect anchorsRect(const Graphic* path)
{
    const auto* bezier = dynamic_cast<const MBezier*>(path);
    return bezier ? bezier->getEndPointsRect() : path->bounds();
}

}

void OutlinePaths::putBiggestLast(QList<Ref<Graphic>>& paths)
{
    if (paths.isEmpty())
        return;
    int biggest = int(paths.size()) - 1;
    NSRect box = anchorsRect(paths[biggest].get());
    for (int i = biggest - 1; i >= 0; --i) {
        const NSRect r = anchorsRect(paths[i].get());
        if (r.size.width > box.size.width && r.size.height > box.size.height) {
            biggest = i;
            box = r;
        }
    }
    paths.move(biggest, paths.size() - 1);
}

void OutlinePaths::processAddList(QList<Ref<Graphic>>& paths)
{
    if (paths.size() == 1)
        return;
    putBiggestLast(paths);
    if (paths.isEmpty())
        return;
    const NSRect outer = anchorsRect(paths.last().get());
    for (int i = 0; i + 1 < paths.size(); ++i) {
        Graphic* inner = paths[i].get();
        if (!NSContainsRect(outer, anchorsRect(inner)))
            continue;
        inner->changeUseFill(false);
        inner->changeColor(Color::white());
        inner->changeFillIfNeeded(true);
    }
}

void OutlinePaths::insertGraphicNoDraw(GraphicView& page, Graphic* graphic)
{
    if (!graphic)
        return;
    graphic->select();
    page.insertIntoGlist(graphic, 0);
    page.state().slist.prepend(Ref<Graphic>(graphic));
    if (GraphicKinds::isGroupLike(graphic))
        page.state().flags.groupInSlist = true;
}
