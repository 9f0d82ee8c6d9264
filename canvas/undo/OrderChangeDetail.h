#pragma once
#include "canvas/undo/ChangeDetail.h"
#include <QList>

class GraphicView;

// The index a graphic had in its page's list when recorded; a group is recorded as one graphic.
class OrderChangeDetail : public ChangeDetail {
    QUILLO_CLASS(OrderChangeDetail)
public:
    OrderChangeDetail() = default;

    bool useNestedDetails() const override { return false; }
    void recordGraphicPositionIn(const GraphicView* view);
    int graphicPosition() const { return graphicPosition_; }

    // Records every detail's index in the page's list.
    static void recordPositions(const QList<Ref<ChangeDetail>>& details, const GraphicView* view);
    // Puts the details' graphics back into the page at their recorded indices, lowest index first, so
    // that the list comes back as it was whatever the order of the details (a selection need not be in
    // page order). Each graphic is told it was added.
    static void reinsertGraphics(const QList<Ref<ChangeDetail>>& details, GraphicView* view);
    // Takes the details' graphics out of the selection and the list, highest index first, telling each.
    static void removeGraphics(const QList<Ref<ChangeDetail>>& details, GraphicView* view);

private:
    int graphicPosition_ = 0;
};
