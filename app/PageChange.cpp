#include "app/PageChange.h"
#include "app/DocumentGravix.h"
#include "platform/foundation/StringTable.h"

QUILLO_DEFINE_ABSTRACT_CLASS(PageChange, Change)

bool PageChange::startChange()
{
    return startChangeWith(document_);
}

QString PageChange::pageOperationName(const char* name)
{
    return localizedString(QStringLiteral("Quillo"), QString::fromLatin1(name));
}
