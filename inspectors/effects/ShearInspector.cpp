/*
 * Keeps an x and y pair in step between two text fields, a pad and the recorded change. Subclasses
 * supply the pad, the default pair and the getter, setter and name used for recording. A change
 * starts at one side, so each entry point updates the other side and then records the pair once.
 */
#include "inspectors/effects/ShearInspector.h"
#include "inspectors/effects/ShearPad.h"
#include "platform/appkit/controls/TextField.h"

QUILLO_DEFINE_ABSTRACT_CLASS(ShearInspector, EffectInspector)

ShearInspector::ShearInspector()
{
    addOutlet(QStringLiteral("xOffsetText"), &xOffsetText_);
    addOutlet(QStringLiteral("yOffsetText"), &yOffsetText_);
    addActions<ShearInspector>({{"setXShear", &ShearInspector::setXShear}, {"setYShear", &ShearInspector::setYShear}});
}

void ShearInspector::setShear(float x, float y)
{
    if (xOffsetText_) xOffsetText_->setFloatValue(x);
    if (yOffsetText_) yOffsetText_->setFloatValue(y);
}

std::optional<NSPoint> ShearInspector::fieldPair() const
{
    if (!xOffsetText_ || !yOffsetText_) return std::nullopt;
    const std::optional<float> x = xOffsetText_->numberValue(), y = yOffsetText_->numberValue();
    // The pair counts only as a whole: one unreadable field discards the other, and the caller
    // chooses the fallback.
    if (!x || !y) return std::nullopt;
    return NSMakePoint(float(*x), float(*y));
}

void ShearInspector::updateView()
{
    if (!pad()) return;
    const NSPoint pair = fieldPair().value_or(NSMakePoint(0, 0));
    pad()->setShear(pair.x, pair.y);
}

void ShearInspector::recordPair(NSPoint pair)
{
    const PairChange change = pairChange();
    record(change.getter, change.setter, AttributeType::Point, change.name, AttributeValue(pair));
}

void ShearInspector::setShearAndDisplay(float x, float y)
{
    // Updates the fields but not the pad, so a caller whose pad is out of date must set it first,
    // as resetDefaults does.
    setShear(x, y);
    recordPair(NSMakePoint(x, y));
}

void ShearInspector::setShearAndView(float x, float y)
{
    // The counterpart for typed values: the pad follows, and the fields are left as they are.
    if (pad()) pad()->setShear(x, y);
    recordPair(NSMakePoint(x, y));
}

void ShearInspector::setXShear(Object*)
{
    const std::optional<NSPoint> typed = fieldPair();
    if (!typed) return;
    const NSPoint pair = typedPair(*typed);
    // The fields are rewritten only when typedPair has altered y; otherwise they already show what
    // was typed.
    if (pair.y != typed->y) setShear(pair.x, pair.y);
    setShearAndView(pair.x, pair.y);
}

void ShearInspector::setYShear(Object* sender)
{
    // Both fields share one path, since the pair is read from both whichever was edited.
    setXShear(sender);
}

void ShearInspector::resetDefaults()
{
    const NSPoint pair = defaultPair();
    if (pad()) pad()->setShear(pair.x, pair.y);
    setShearAndDisplay(pair.x, pair.y);
}
