#pragma once
#include "canvas/undo/SelectorChange.h"

// A selector change over two colours that change together (an effect's start and end colours swapped):
// both pairs of getters and setters are saved and restored on every selected graphic.
class FlipSelChange : public SelectorChange {
    QUILLO_CLASS(FlipSelChange)
public:
    FlipSelChange(GraphicView* view, const QString& getter, const QString& getter2, const QString& setter,
                  const QString& setter2, int type, const QString& name);

    const QString& getSelector2() const { return getSelector2_; }
    const QString& setSelector2() const { return setSelector2_; }

    const Class* changeDetailClass() const override;
    void saveBeforeChange() override;
    // Each setter goes only to graphics that answer it.
    void undoDetails() override;
    void redoDetails() override;

private:
    QString getSelector2_;
    QString setSelector2_;
};
