#pragma once
#include "inspectors/effects/EffectInspector.h"

class Arc;
class Button;
class Matrix;
class SliderDualActing;

// The inspector of arcs: the radius, the start and end angles, the direction of the sweep and the open
// or closed form. Each edit of a selection of arcs is one undo step; a selection with other graphics in
// it still has the arcs (and whatever else answers the message) changed, without a record. New arcs take
// nothing from it.
class ArcInspector : public EffectInspector {
    QUILLO_CLASS(ArcInspector)
public:
    // The close-path matrix's tags.
    enum Form { Open = 0, Closed = 1 };

    ArcInspector();

    QString inspectorName() const override { return QStringLiteral("Arc Inspector"); }
    bool canInspect(Graphic* graphic) override;
    void finalInit() override;
    void takeValuesFromGXG(Graphic* graphic) override;
    void loadValuesIntoGXG(Graphic*) override {}

    void changeIsArcn(Object* sender);
    void changeTheStartAngle(Object* sender);
    void changeTheEndAngle(Object* sender);
    // One "Change Arc" record of the page's selected arc, which keeps its angles, radius and box.
    void changeTheRadius(Object* sender);
    void alterClosePath(Object* sender);

    SliderDualActing* radiusSlider() const { return radiusSlider_.get(); }
    SliderDualActing* startAngleSlider() const { return startAngleSlider_.get(); }
    SliderDualActing* endAngleSlider() const { return endAngleSlider_.get(); }
    Button* isArcnSwitch() const { return isArcnSwitch_.get(); }
    Matrix* closePathMatrix() const { return closePathMatrix_.get(); }

private:
    bool selectionIsAllArcs() const;
    Arc* firstSelectedArc() const;
    // A record under the name when every selected graphic is an arc, else the message alone.
    void recordForArcs(const char* getter, const char* setter, AttributeType type, const char* name,
                       const AttributeValue& value);

    Ref<SliderDualActing> radiusSlider_;
    Ref<SliderDualActing> startAngleSlider_;
    Ref<SliderDualActing> endAngleSlider_;
    Ref<Button> isArcnSwitch_;
    Ref<Matrix> closePathMatrix_;
};
