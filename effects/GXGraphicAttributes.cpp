// The text-effects graphic's rows in the attribute table, which the text inspector and undo records name.
#include "effects/GXGraphic.h"
#include "graphics/AttributeRows.h"

namespace {

// A kern range carried by an attribute value.
class KernRangeObject : public Object {
public:
    explicit KernRangeObject(const GXGraphic::KernRange& range) : range(range) {}
    GXGraphic::KernRange range;
};

// A setter of a kern range, which a value that holds none reaches as a null range.
AttributeEntry kernSetter(const char* selector, void (GXGraphic::*method)(const GXGraphic::KernRange*))
{
    return {QString::fromLatin1(selector), AttributeType::Id, {}, [method](Object& o, const AttributeValue& v) {
                const Ref<Object> held = v.toObject();
                const auto* value = dynamic_cast<const KernRangeObject*>(held.get());
                (static_cast<GXGraphic&>(o).*method)(value ? &value->range : nullptr);
            }};
}

}

AttributeValue GXGraphic::kernRangeValue(const KernRange& range)
{
    return AttributeValue(Ref<Object>(makeRef<KernRangeObject>(range)));
}

void GXGraphic::registerAttributes()
{
    using G = GXGraphic;
    AttributeRows<GXGraphic> t;
    t.getter("string", &G::string);
    t.getter("stringValue", &G::stringValue);
    t.setter("setStringValue:", static_cast<void (G::*)(const QString&)>(&G::setStringValue));
    t.setter("setEffect:", &G::setEffect);
    t.getter("fontSize", &G::fontSize);
    t.getter("fontSizePtr", &G::fontSizePtr);
    t.setter("getNewFontSize:", &G::getNewFontSize);
    t.setter("changeFont:", AttributeType::None, &G::changeFont);
    t.getter("font", &G::font);
    t.setter("setFont:", &G::setFont);
    t.getter("useKern", &G::useKern);
    t.setter("changeUseKern:", &G::changeUseKern);
    t.setter("resetKernArray", AttributeType::None, &G::resetKernArray);
    t.add(kernSetter("kernTo:", &G::kernTo));
    t.add(kernSetter("kernBy:", &G::kernBy));
    t.setter("factorKernArray:", &G::factorKernArray);
    t.getter("textColor", &G::textColor);
    t.setter("setTextColor:", &G::setTextColor);
    t.setter("changeColor:", &G::changeColor);
    t.getter("noSpecialEffects", &G::noSpecialEffects);
}
