#pragma once
#include "inspectors/effects/EffectInspector.h"

class AlignView;
class Button;

// The align and distribute inspector ("Align & Distribute"): a horizontal and a vertical choice,
// aligning or distributing, to the grid or to the first selected graphic, shown in a preview and applied
// to the page's selection with Do It. The page keeps the choice it last applied.
class AlignInspector : public EffectInspector {
    QUILLO_CLASS(AlignInspector)
public:
    AlignInspector();

    QString inspectorName() const override { return QStringLiteral("Align & Distribute"); }
    void loadInspector(const QList<Graphic*>& selection, GraphicView* view) override;
    void updatePreview(Object* sender = nullptr);
    void updateButtons();
    void doIt(Object* sender = nullptr);
    void alignNow(Object* sender = nullptr);
    void distributeNow(Object* sender = nullptr);

    Button* toWhatMatrix() const { return toWhatMatrix_.get(); }
    Matrix* leftRightMatrix() const { return leftRightMatrix_.get(); }
    Matrix* topBottomMatrix() const { return topBottomMatrix_.get(); }
    Matrix* alignOrDistributeMatrix() const { return alignOrDistributeMatrix_.get(); }
    AlignView* alignView() const { return alignView_.get(); }
    Button* doItButton() const { return doItButton_.get(); }

private:
    bool distributing() const;
    int horizontal() const;
    int vertical() const;
    void storeChoice();

    Ref<Button> toWhatMatrix_;
    Ref<Matrix> leftRightMatrix_;
    Ref<AlignView> alignView_;
    Ref<Matrix> topBottomMatrix_;
    Ref<Button> doItButton_;
    Ref<Matrix> alignOrDistributeMatrix_;
};
