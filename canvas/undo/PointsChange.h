#pragma once
#include "canvas/undo/SimpleGraphicsChange.h"

// An edit that rebuilds the point lists of the selected paths (add, delete, tighten, loosen, collapse,
// reverse): each path's list is kept before and restored whole. The kinds name it.
class PointsChange : public SimpleGraphicsChange {
    QUILLO_CLASS(PointsChange)
public:
    explicit PointsChange(GraphicView* view) : SimpleGraphicsChange(view) {}

    QString changeName() const override { return QString(); }
    const Class* changeDetailClass() const override;
};
