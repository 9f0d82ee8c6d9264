// The text-effects graphic's rows in the attribute table, which the text inspector and undo records name.
#include "effects/GXGraphic.h"
#include "graphics/AttributeTable.h"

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
    AttributeTable& t = AttributeTable::shared();
    t.addGetter(QStringLiteral("string"), &G::string);
    t.addGetter(QStringLiteral("stringValue"), &G::stringValue);
    t.addSetter(QStringLiteral("setStringValue:"), static_cast<void (G::*)(const QString&)>(&G::setStringValue));
    t.addSetter(QStringLiteral("setEffect:"), &G::setEffect);
    t.addGetter(QStringLiteral("fontSize"), &G::fontSize);
    t.addGetter(QStringLiteral("fontSizePtr"), &G::fontSizePtr);
    t.addSetter(QStringLiteral("getNewFontSize:"), &G::getNewFontSize);
    t.addSetter(QStringLiteral("changeFont:"), AttributeType::None, &G::changeFont);
    t.addGetter(QStringLiteral("font"), &G::font);
    t.addSetter(QStringLiteral("setFont:"), &G::setFont);
    t.addGetter(QStringLiteral("useKern"), &G::useKern);
    t.addSetter(QStringLiteral("changeUseKern:"), &G::changeUseKern);
    t.addSetter(QStringLiteral("resetKernArray"), AttributeType::None, &G::resetKernArray);
    t.add(G::staticClass(), kernSetter("kernTo:", &G::kernTo));
    t.add(G::staticClass(), kernSetter("kernBy:", &G::kernBy));
    t.addSetter(QStringLiteral("factorKernArray:"), &G::factorKernArray);
    t.addGetter(QStringLiteral("textColor"), &G::textColor);
    t.addSetter(QStringLiteral("setTextColor:"), &G::setTextColor);
    t.addSetter(QStringLiteral("changeColor:"), &G::changeColor);
    t.addGetter(QStringLiteral("noSpecialEffects"), &G::noSpecialEffects);
}
