#pragma once
#include "inspectors/effects/EffectInspector.h"

class ShearPad;
class TextField;

// What the shadow and skew inspectors share: a pair of shear factors held in two fields, shown on a pad,
// and recorded as one change when the pad is released or a field is typed in.
class ShearInspector : public EffectInspector {
    QUILLO_CLASS(ShearInspector)
public:
    ShearInspector();

    // The fields show the pair.
    void setShear(float x, float y);
    // The pad shows the fields' pair.
    void updateView();
    // The pad's result: the fields show the pair, which every selected graphic takes as one change.
    void setShearAndDisplay(float x, float y);
    // The fields' result: the pad shows the pair, which every selected graphic takes as one change.
    void setShearAndView(float x, float y);
    // The field actions: the pair of both fields, unless either holds no number.
    void setXShear(Object* sender);
    void setYShear(Object* sender);
    // The pad shows the default pair, which is recorded on the selection.
    void resetDefaults() override;

    TextField* xOffsetText() const { return xOffsetText_.get(); }
    TextField* yOffsetText() const { return yOffsetText_.get(); }
    virtual ShearPad* pad() const = 0;
    // The pair in the fields; nothing when either does not hold a number.
    std::optional<NSPoint> fieldPair() const;

protected:
    struct PairChange {
        const char* getter;
        const char* setter;
        const char* name;
    };
    virtual PairChange pairChange() const = 0;
    virtual NSPoint defaultPair() const = 0;
    // A typed pair as the graphics take it.
    virtual NSPoint typedPair(NSPoint pair) const { return pair; }
    void recordPair(NSPoint pair);

    Ref<TextField> xOffsetText_;
    Ref<TextField> yOffsetText_;
};
