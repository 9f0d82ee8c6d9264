#pragma once
#include "platform/appkit/views/View.h"
#include <QList>

class DocumentGravix;
class GraphicViewGravix;

// The off-screen view that prints a document of several pages as one job: sheet n shows page n, which
// becomes the view's only subview while its sheet is made. The prologue holds the procedure set and
// the procedures of every pattern any page uses.
class BogonView : public View {
    QUILLO_CLASS(BogonView)
public:
    BogonView() = default;
    // The pages and the document are not owned.
    void initFrame(NSRect frame, const QList<GraphicViewGravix*>& pages, DocumentGravix* owner);

    bool knowsPagesFirstLast(int* first, int* last) override;
    NSRect rectForPage(int page) override;
    void endPrologue() override;
    void outputPatternProcs();
    // The first page prints the document's file name and the date when the setting asks for them.
    void drawSheetBorderWithSize(NSSize size) override;
    // The page left as the subview goes.
    void removePage();

    const QList<GraphicViewGravix*>& pageList() const { return pageList_; }

private:
    QList<GraphicViewGravix*> pageList_;
    DocumentGravix* delegate_ = nullptr;
};
