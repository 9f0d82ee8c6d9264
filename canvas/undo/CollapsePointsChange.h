/*
 * A points record that adds only its own name for the menu; everything else comes from
 * PointsChange.
 */
#pragma once
#include "canvas/undo/PointsChange.h"

// Putting control points onto their anchors.
class CollapsePointsChange : public PointsChange {
    QUILLO_CLASS(CollapsePointsChange)
public:
    explicit CollapsePointsChange(GraphicView* view) : PointsChange(view) {}

    QString changeName() const override { return localizedOperationName(QStringLiteral("Collapse Points")); }
};
