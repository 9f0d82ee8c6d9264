#include "app/documents/DrawSpellText.h"
#include "app/documents/DocumentVorlanDesign.h"
#include "canvas/GraphicViewVorlanDesign.h"
#include "platform/appkit/views/Window.h"

QUILLO_DEFINE_CLASS(DrawSpellText, TextView)

DrawSpellText::DrawSpellText(NSRect frame) : TextView(frame)
{
    addAction(QStringLiteral("checkSpelling"), [this](Object* sender) { checkSpelling(sender); });
    addAction(QStringLiteral("ignoreSpelling"), [this](Object* sender) { ignoreSpelling(sender); });
}

void DrawSpellText::checkSpelling(Object* sender)
{
    passToPage(QStringLiteral("checkSpelling"), sender);
}

void DrawSpellText::ignoreSpelling(Object* sender)
{
    passToPage(QStringLiteral("ignoreSpelling"), sender);
}

void DrawSpellText::passToPage(const QString& action, Object* sender)
{
    auto* document = window() ? dynamic_cast<DocumentVorlanDesign*>(window()->delegate()) : nullptr;
    if (document && document->view())
        document->view()->performAction(action, sender);
}
