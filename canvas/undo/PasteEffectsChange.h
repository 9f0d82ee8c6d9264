#pragma once
#include "canvas/undo/SimpleGraphicsChange.h"

// Paste Effects: every selected graphic takes over the effect settings of one source graphic. The
// detail saves the whole set of effect attributes of each graphic (each component of a group on its
// own) before and after.
class PasteEffectsChange : public SimpleGraphicsChange {
    QUILLO_CLASS(PasteEffectsChange)
public:
    PasteEffectsChange() = default;
    explicit PasteEffectsChange(GraphicView* view) : SimpleGraphicsChange(view) {}

    QString changeName() const override { return localizedOperationName(QStringLiteral("Paste Effects")); }
    const Class* changeDetailClass() const override;
};
