#pragma once
#include "canvas/undo/GraphicsChange.h"
#include "graphics/Graphic.h"

class PointsDetail;

// A scale edit that each kind of graphic carries out its own way (Scale By, Natural Aspect Ratio): one
// changes its scales, another only its box, an effect graphic its own rectangle, a path its points.
// Each selected graphic's scales, geometry and point list are kept whole, so undo and redo give every
// graphic exactly the shape it had, whatever the edit changed in it.
class ScaleShapeChange : public GraphicsChange {
    QUILLO_CLASS(ScaleShapeChange)
public:
    ScaleShapeChange(GraphicView* view, const QString& name);
    ~ScaleShapeChange() override;

    QString changeName() const override { return localizedOperationName(name_); }
    const Class* changeDetailClass() const override { return nullptr; }
    void saveBeforeChange() override;
    void undoDetails() override;
    void redoDetails() override;

private:
    struct Shape {
        Graphic::Geometry geometry;
        float xscale = 1, yscale = 1;
    };
    static Shape shapeOf(const Graphic& graphic);
    static void give(Graphic& graphic, const Shape& shape);

    QString name_;
    QList<Shape> old_;
    QList<Shape> new_;
    QList<Ref<PointsDetail>> points_;
};
