#include "InspectorStandIns.h"

QUILLO_DEFINE_CLASS(StandInInspector, InspectorGV)
QUILLO_DEFINE_CLASS(FontKernInspector, StandInInspector)

// The stand-ins of every inspector the controller makes at start-up or on first use.
#define STAND_IN(Name)                              \
    class Name : public StandInInspector {          \
        QUILLO_CLASS(Name)                          \
    };                                              \
    QUILLO_DEFINE_CLASS(Name, StandInInspector)

STAND_IN(GraphicInspector)
STAND_IN(ViewInspector)
STAND_IN(OutlineInspector)
STAND_IN(MultipleInspector)
STAND_IN(RoseInspector)
STAND_IN(RadiusInspector)
STAND_IN(ObjectRadiusInspector)
STAND_IN(ScaleRotInspector)

// The size stand-in follows moving graphics.
class SizeLocInspector : public StandInInspector, public InspectorNudger {
    QUILLO_CLASS(SizeLocInspector)
public:
    void loadBounds(const NSRect&) override {}
};
QUILLO_DEFINE_CLASS(SizeLocInspector, StandInInspector)

// The fill stand-in gives its step count to new graphics.
class FillInspector : public StandInInspector {
    QUILLO_CLASS(FillInspector)
public:
    void give(Graphic* graphic) override { graphic->changeNumFillSteps(17); }
};
QUILLO_DEFINE_CLASS(FillInspector, StandInInspector)

// The skew and shadow stand-ins record their reset as the program's do.
class SkewInspector : public StandInInspector {
    QUILLO_CLASS(SkewInspector)
public:
    void resetDefaults() override
    {
        controller()->recordAndPerform(QStringLiteral("xAndYShearPtr"), QStringLiteral("changeXShearAndY:"),
                                       AttributeType::Point, QStringLiteral("Skew"), AttributeValue(NSMakePoint(0, 1)));
    }
};
QUILLO_DEFINE_CLASS(SkewInspector, StandInInspector)

class ShadowInspector : public StandInInspector {
    QUILLO_CLASS(ShadowInspector)
public:
    void resetDefaults() override
    {
        controller()->recordAndPerform(QStringLiteral("xAndYShadPtr"), QStringLiteral("changeShadXandY:"),
                                       AttributeType::Point, QStringLiteral("Shadow"), AttributeValue(NSMakePoint(1, -1)));
    }
};
QUILLO_DEFINE_CLASS(ShadowInspector, StandInInspector)
