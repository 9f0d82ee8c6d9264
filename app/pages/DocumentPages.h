#pragma once
#include "platform/foundation/Object.h"
#include <QByteArray>
#include <QList>

class GraphicViewGravix;

class DocumentGravix;

// The pages of a document: which one is shown, going between them with undoable steps, adding,
// duplicating, removing, copying and pasting whole pages, the slide show, and the in-document links
// that follow their pages to a new order.
class DocumentPages {
public:
    explicit DocumentPages(DocumentGravix& document) : document_(document) {}
    void setPageList(const QList<Ref<GraphicViewGravix>>& pages);
    void updatePages();
    void setSelectedGraphicName(const QString& name);
    void fitWindowToPage(GraphicViewGravix* page);
    void goToPage(int n);
    void setCurrentPageNumber(int n);
    void nextPage();
    void previousPage();
    void addView(GraphicViewGravix* page, int index);
    void removeView(GraphicViewGravix* page, int index);
    void tellPagesToDeselect();
    void addPage();
    void addAPage(int index);
    void addPages(int count);
    void duplicatePage();
    void duplicatePages(int count);
    void duplicateAPage(const QByteArray& archive, int index);
    void afterDuplication(GraphicViewGravix* page, int index);
    void reorderPages();
    void removeCurrentPage();
    void copyPage();
    void pastePage();
    void animatePages();
    void animatePagesWithTime(int seconds);
    void updateAnchorsFromOldPageList(const QList<Ref<GraphicViewGravix>>& oldList);

private:
    void setCurrentPageNumberRecorded(int n);

    DocumentGravix& document_;
};
