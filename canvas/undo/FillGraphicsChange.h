#pragma once
#include "canvas/undo/SimpleGraphicsChange.h"

// A new fill mode for the selection (0 none, 1 even-odd, 2 non-zero winding; −1 when the maker gives
// none). A later record of its kind on the same selection merges into it, which keeps its own mode.
class FillGraphicsChange : public SimpleGraphicsChange {
    QUILLO_CLASS(FillGraphicsChange)
public:
    explicit FillGraphicsChange(GraphicView* view, int fill = -1) : SimpleGraphicsChange(view), fill_(fill) {}

    QString changeName() const override { return localizedOperationName(QStringLiteral("Fill")); }
    const Class* changeDetailClass() const override;
    int fill() const { return fill_; }
    bool subsumeIdenticalChange(Change*) override { return true; }

private:
    int fill_;
};
