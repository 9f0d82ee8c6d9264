#pragma once
#include "inspectors/effects/ShearInspector.h"

class SkewView;

// The skew inspector: the skew pair on its pad and fields, with buttons that mirror, reset and reflect it.
class SkewInspector : public ShearInspector {
    QUILLO_CLASS(SkewInspector)
public:
    SkewInspector();

    void finalInit() override;
    void takeValuesFromGXG(Graphic* graphic) override;
    void loadValuesIntoGXG(Graphic* graphic) override;
    void displayChangesAfterBlit();

    // Every selected graphic takes the negated field value, as one change.
    void setXReflect(Object* sender);
    void setYReflect(Object* sender);
    // Mirrors the graphics top to bottom: the pair (0, -1).
    void mirrorPlain(Object* sender);
    // No skew: the pair (0, 1).
    void reset(Object* sender);

    ShearPad* pad() const override;

protected:
    PairChange pairChange() const override { return {"xAndYShearPtr", "changeXShearAndY:", "Skew"}; }
    NSPoint defaultPair() const override { return NSMakePoint(0, 1); }
    // A vertical factor of 0 would make the inverse transform infinite: it becomes 0.01, as on the pad.
    NSPoint typedPair(NSPoint pair) const override;

private:
    void reflect(TextField* field, const char* getter, const char* setter, const char* name);

    Ref<SkewView> skewView_;
};
