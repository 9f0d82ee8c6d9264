#pragma once
#include "app/pages/AddPageChange.h"
#include "platform/foundation/StringTable.h"

// A copy of the current page put after it.
class DuplicatePageChange : public AddPageChange {
    QUILLO_CLASS(DuplicatePageChange)
public:
    using AddPageChange::AddPageChange;
    QString changeName() const override { return localized(QStringLiteral("Quillo"), QStringLiteral("Duplicate Page")); }
};
