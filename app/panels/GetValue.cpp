/*
 * Runs one shared modal dialog with a number field, leaving the OK and Revert handling to its base
 * class.
 */
#include "app/panels/GetValue.h"
#include "platform/appkit/events/ModalSession.h"
#include "platform/appkit/controls/TextField.h"

QUILLO_DEFINE_CLASS(GetValue, EditorController)

GetValue::GetValue()
{
    addOutlet(QStringLiteral("numberField"), &numberField_);
}

GetValue* GetValue::shared()
{
    static auto* kept = new Ref<GetValue>();
    if (!*kept) {
        Ref<GetValue> made = makeRef<GetValue>();
        if (!made->loadInterface(QStringLiteral("GetValue")) || !made->numberField_)
            return nullptr;
        *kept = made;
    }
    return kept->get();
}

int GetValue::runModal()
{
    // The field is not reset between runs; selecting its text lets typing replace the last number.
    numberField_->selectText();
    return runWindow() == NSRunStoppedResponse ? numberField_->intValue() : -1;
}
