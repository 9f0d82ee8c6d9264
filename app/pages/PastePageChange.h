#pragma once
#include "app/pages/AddPageChange.h"
#include "platform/foundation/StringTable.h"

// A page made from the graphics on the pasteboard, added at the end.
class PastePageChange : public AddPageChange {
    QUILLO_CLASS(PastePageChange)
public:
    using AddPageChange::AddPageChange;
    QString changeName() const override { return localized(QStringLiteral("Quillo"), QStringLiteral("Paste Page")); }
};
