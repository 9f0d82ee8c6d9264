#pragma once
#include "app/panels/EditorController.h"
#include "canvas/page/GraphicViewGravix.h"
#include <QImage>
#include <QList>
#include "platform/appkit/views/Matrix.h"
#include "platform/appkit/views/Nifty2DMatrix.h"

class DocumentGravix;

// The Page Order panel: the pages as thumbnails in a grid of three columns that the user drags into a
// new order; OK gives the document that order as one undoable change. It also makes the thumbnails of
// pages for others.
class PageOrder : public EditorController {
    QUILLO_CLASS(PageOrder)
public:
    static constexpr int Columns = 3;

    PageOrder();
    // The one panel, loaded on first use; null when its interface file does not load.
    static PageOrder* shared();

    // Runs the panel for the document's pages; YES when the user chose OK.
    bool runModalForViewList(DocumentGravix* document);
    void prepareMatrixFromList(const QList<Ref<GraphicViewGravix>>& pages);
    // The pages in the order of the grid, row by row.
    void reorderList(QList<Ref<GraphicViewGravix>>& pages) const;
    void freeImagesInMatrix();
    void changeSwapOrSlide(Object* sender = nullptr);

    Nifty2DMatrix* pageMatrix() const { return pageMatrix_.get(); }
    Matrix* swapOrSlideMatrix() const { return swapOrSlideMatrix_.get(); }
    DocumentGravix* document() const { return document_; }

    // A thumbnail fitting W x H: scaled by the width for a landscape or square page or one more than
    // twice as tall as wide (whose top part then shows), else by the height.
    static QImage getImageFromView(GraphicView* page, int width, int height);
    // Its size; the crop is how much of the scaled page's height shows (1 for all of it).
    static NSSize thumbnailSize(NSSize page, int width, int height, double* crop = nullptr);

private:
    Ref<Nifty2DMatrix> pageMatrix_;
    Ref<Matrix> swapOrSlideMatrix_;
    DocumentGravix* document_ = nullptr;
};
