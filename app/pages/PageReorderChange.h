#pragma once
#include "app/pages/PageChange.h"
#include "platform/foundation/Ref.h"
#include "platform/foundation/StringTable.h"
#include <QList>

class GraphicViewGravix;

// A new order of the pages: undo puts back the order the change started with, redo the new one.
class PageReorderChange : public PageChange {
    QUILLO_CLASS(PageReorderChange)
public:
    using PageChange::PageChange;

    QString changeName() const override { return localized(QStringLiteral("Quillo"), QStringLiteral("Page Order")); }
    void saveBeforeChange() override;
    void undoChange() override;
    void redoChange() override;

private:
    QList<Ref<GraphicViewGravix>> oldList_;
    QList<Ref<GraphicViewGravix>> newList_;
};
