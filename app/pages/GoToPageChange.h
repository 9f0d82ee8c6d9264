#pragma once
#include "app/pages/PageChange.h"
#include "platform/foundation/StringTable.h"

// Going from one page to another: undo shows the page the change started on again.
class GoToPageChange : public PageChange {
    QUILLO_CLASS(GoToPageChange)
public:
    GoToPageChange(DocumentGravix* document, int oldPageNum) : PageChange(document), oldPageNum_(oldPageNum) {}

    QString changeName() const override { return localized(QStringLiteral("Quillo"), QStringLiteral("Page Change")); }
    void undoChange() override;
    void redoChange() override;

private:
    int oldPageNum_;
    int newPageNum_ = 0;
};
