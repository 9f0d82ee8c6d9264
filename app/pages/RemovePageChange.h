#pragma once
#include "app/pages/PageChange.h"
#include "platform/foundation/Ref.h"
#include "platform/foundation/StringTable.h"

class GraphicViewGravix;

// A page taken out of the list; the record keeps it so that undo can put it back at its place.
class RemovePageChange : public PageChange {
    QUILLO_CLASS(RemovePageChange)
public:
    using PageChange::PageChange;

    QString changeName() const override { return localized(QStringLiteral("Quillo"), QStringLiteral("Remove Page")); }
    void noteView(GraphicViewGravix* page, int position);
    void undoChange() override;
    void redoChange() override;

private:
    Ref<GraphicViewGravix> view_;
    int position_ = 0;
};
