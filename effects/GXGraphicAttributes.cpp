// The text-effects graphic's rows in the attribute table, which the text inspector and undo records name.
#include "effects/GXGraphic.h"
#include "graphics/AttributeTable.h"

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
    t.addGetter(QStringLiteral("useKern"), &G::useKern);
    t.addSetter(QStringLiteral("changeUseKern:"), &G::changeUseKern);
    t.addSetter(QStringLiteral("resetKernArray"), AttributeType::None, &G::resetKernArray);
    t.addGetter(QStringLiteral("textColor"), &G::textColor);
    t.addSetter(QStringLiteral("setTextColor:"), &G::setTextColor);
    t.addSetter(QStringLiteral("changeColor:"), &G::changeColor);
    t.addGetter(QStringLiteral("noSpecialEffects"), &G::noSpecialEffects);
}
