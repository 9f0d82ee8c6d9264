#pragma once
#include "canvas/undo/SimpleGraphicsChange.h"

// A named pattern dropped on a graphic: its details give back whether each graphic used a pattern and
// which name it had, an absent name included.
class PatternChange : public SimpleGraphicsChange {
    QUILLO_CLASS(PatternChange)
public:
    using SimpleGraphicsChange::SimpleGraphicsChange;

    QString changeName() const override { return localizedOperationName(QStringLiteral("Pattern")); }
    const Class* changeDetailClass() const override;
};
