/*
 * Registers and holds the blank button, the one outlet this inspector adds to its base class.
 */
#include "inspectors/NullInspector.h"
#include "platform/appkit/controls/Button.h"

QUILLO_DEFINE_CLASS(NullInspector, InspectorGV)

NullInspector::NullInspector()
{
    addOutlet(QStringLiteral("blankButton"), &blankButton_);
}

void NullInspector::setBlankButton(Button* button)
{
    blankButton_ = Ref<Button>(button);
}
