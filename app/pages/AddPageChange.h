#pragma once
#include "app/pages/PageChange.h"
#include "platform/foundation/Ref.h"
#include "platform/foundation/StringTable.h"

class GraphicViewGravix;

// A page put into the list: undo takes it out again (and keeps it), redo puts it back at its place.
class AddPageChange : public PageChange {
    QUILLO_CLASS(AddPageChange)
public:
    using PageChange::PageChange;

    QString changeName() const override { return localized(QStringLiteral("Quillo"), QStringLiteral("Add Page")); }
    // The page and its 0-based place in the list.
    void noteView(GraphicViewGravix* page, int position);
    void undoChange() override;
    void redoChange() override;
    bool endChange() override;

private:
    Ref<GraphicViewGravix> view_;
    int position_ = 0;
};
