/*
 * Keeps three lists that run parallel to graphics_: shapes before the edit, shapes after it and a
 * points detail for each graphic. Undo fills the after list that redo later reads, so redo depends
 * on an earlier undo.
 */
#include "canvas/undo/ScaleShapeChange.h"
#include "canvas/undo/PointsDetail.h"

QUILLO_DEFINE_ABSTRACT_CLASS(ScaleShapeChange, GraphicsChange)

ScaleShapeChange::ScaleShapeChange(GraphicView* view, const QString& name) : GraphicsChange(view), name_(name) {}

ScaleShapeChange::~ScaleShapeChange() = default;

ScaleShapeChange::Shape ScaleShapeChange::shapeOf(const Graphic& graphic)
{
    Shape shape{graphic.geometry()};
    graphic.getXScale(&shape.xscale, &shape.yscale, nullptr, nullptr, nullptr);
    return shape;
}

// The scales are set as they were, not changed to: changing a scale resizes most kinds once more.
void ScaleShapeChange::give(Graphic& graphic, const Shape& shape)
{
    // setXScale takes all five values at once, so the graphic's present rotation and flips are
    // read first and handed back unchanged. Geometry goes last and overrides any resizing the
    // scales caused.
    float rotation = 0;
    bool hFlip = false, vFlip = false;
    graphic.getXScale(nullptr, nullptr, &rotation, &hFlip, &vFlip);
    graphic.setXScale(shape.xscale, shape.yscale, rotation, hFlip, vFlip);
    graphic.setGeometry(shape.geometry);
}

void ScaleShapeChange::saveBeforeChange()
{
    GraphicsChange::saveBeforeChange();
    old_.clear();
    points_.clear();
    for (const Ref<Graphic>& graphic : graphics_) {
        old_.append(shapeOf(*graphic));
        Ref<PointsDetail> points = makeRef<PointsDetail>();
        points->initGraphic(graphic.get(), this);
        points->recordDetail();
        points_.append(points);
    }
}

void ScaleShapeChange::undoDetails()
{
    new_.clear();
    for (qsizetype i = 0; i < graphics_.size() && i < old_.size(); ++i) {
        // The edited shape must be read before the points and shape are put back, or redo would
        // have nothing to return to.
        new_.append(shapeOf(*graphics_[i]));
        points_[i]->undoDetail();
        give(*graphics_[i], old_[i]);
    }
}

void ScaleShapeChange::redoDetails()
{
    for (qsizetype i = 0; i < graphics_.size() && i < new_.size(); ++i) {
        points_[i]->redoDetail();
        give(*graphics_[i], new_[i]);
    }
}
