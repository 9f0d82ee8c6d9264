/*
 * Asks for a text in one shared modal dialog. instance loads it, runModalForString shows it and
 * blocks, and the ok and revert actions end that run with the code that decides whether the typed
 * text is returned.
 */
#include "app/panels/GetStringValue.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/interface/InterfaceLoader.h"
#include "platform/appkit/views/Matrix.h"
#include "platform/appkit/events/ModalSession.h"
#include "platform/appkit/views/Panel.h"
#include "platform/appkit/controls/TextField.h"
#include <QtDebug>

QUILLO_DEFINE_CLASS(GetStringValue, InterfaceOwner)

GetStringValue::GetStringValue()
{
    addOutlet(QStringLiteral("okRevertMatrix"), &okRevertMatrix_);
    addOutlet(QStringLiteral("window"), &window_);
    addOutlet(QStringLiteral("stringField"), &stringField_);
    addAction(QStringLiteral("ok"), [this](Object* s) { ok(s); });
    addAction(QStringLiteral("revert"), [this](Object* s) { revert(s); });
}

GetStringValue::~GetStringValue() = default;

GetStringValue* GetStringValue::instance()
{
    static auto* kept = new Ref<GetStringValue>();
    // The object is kept only after its interface has loaded, so a failed load is tried again on
    // the next call.
    if (!*kept) {
        Ref<GetStringValue> made = makeRef<GetStringValue>();
        if (!made->loadNib())
            return nullptr;
        *kept = made;
    }
    return kept->get();
}

bool GetStringValue::loadNib()
{
    QString error;
    // The window is taken from its outlet, not from the loader's answer, so both outlets are
    // checked here; runModalForString uses them without a test.
    if (!InterfaceLoader::loadPanel(QStringLiteral("GetStringValue"), this, &error) || !stringField_ || !window_) {
        qWarning().noquote() << "The name dialog does not load:" << error;
        return false;
    }
    return true;
}

QString GetStringValue::runModalForString(const QString& text)
{
    stringField_->setStringValue(text);
    stringField_->selectText();
    // Without an application the dialog cannot run, and that counts as Revert.
    const int answer = NSApp ? NSApp->runModalForWindow(window_.get()) : NSRunAbortedResponse;
    window_->orderOut();
    const QString typed = stringField_->stringValue();
    return answer == NSRunStoppedResponse && !typed.isEmpty() ? typed : QString();
}

void GetStringValue::ok(Object*)
{
    if (NSApp)
        NSApp->stopModal();
}

void GetStringValue::revert(Object*)
{
    if (NSApp)
        NSApp->abortModal();
}
