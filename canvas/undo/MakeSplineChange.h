#pragma once
#include "canvas/undo/OneToManyChange.h"

// Turning graphics into editable paths (text effects into their outlines, shapes and lines into Bezier
// paths). The made graphics stand at the front in their page order. Only the sources that were replaced
// leave the page on redo and come back on undo: a selected graphic that does not convert stays put.
class MakeSplineChange : public OneToManyChange {
    QUILLO_CLASS(MakeSplineChange)
public:
    explicit MakeSplineChange(GraphicView* view) : OneToManyChange(view) {}

    QString changeName() const override { return localizedOperationName(QStringLiteral("Make Spline")); }
    // The source left the page for the graphics made from it.
    void noteReplaced(Graphic* source, const QList<Ref<Graphic>>& made);
    bool replacedAny() const { return !replaced_.isEmpty(); }
    // Puts the made graphics in the order they stand on the page and forgets the sources not replaced.
    void saveAfterChange() override;
    void undoDetails() override;
    void redoDetails() override;

private:
    QList<Ref<Graphic>> replaced_;
};
