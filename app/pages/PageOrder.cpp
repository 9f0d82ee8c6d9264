/*
 * Lets the user rearrange a document's pages as thumbnails in a modal panel. Each cell of the grid
 * holds a page's image, the page itself and its old position as tag, with -1 for an empty cell. On
 * OK the pages are read back row by row and set as the document's new list inside an undoable
 * change. One panel is shared by all runs, so the grid is filled before each run and emptied after
 * it.
 */
#include "app/pages/PageOrder.h"
#include "app/documents/DocumentGravix.h"
#include "app/pages/PageReorderChange.h"
#include "platform/appkit/views/Matrix.h"
#include "platform/appkit/events/ModalSession.h"
#include "platform/appkit/views/Nifty2DMatrix.h"
#include "platform/appkit/views/Panel.h"
#include "platform/dps/RasterDrawContext.h"
#include <cmath>

QUILLO_DEFINE_CLASS(PageOrder, EditorController)

namespace {
constexpr int ThumbnailSide = 100;
constexpr float PanelMargin = 16;
constexpr float ButtonsHeight = 56;
}

PageOrder::PageOrder()
{
    addOutlet(QStringLiteral("pageMatrix"), &pageMatrix_);
    addOutlet(QStringLiteral("swapOrSlideMatrix"), &swapOrSlideMatrix_);
    addAction(QStringLiteral("changeSwapOrSlide"), [this](Object* s) { changeSwapOrSlide(s); });
}

PageOrder* PageOrder::shared()
{
    // The holder is allocated and never deleted, so the panel is not torn down with the other
    // statics at exit. It is filled only once the interface and both matrices are there; after a
    // failure the result is null and the next call tries again.
    static auto* kept = new Ref<PageOrder>();
    if (!*kept) {
        Ref<PageOrder> made = makeRef<PageOrder>();
        if (!made->loadInterface(QStringLiteral("PageOrder")) || !made->pageMatrix_ || !made->swapOrSlideMatrix_)
            return nullptr;
        made->pageMatrix_->setShiftCells(true);
        made->pageMatrix_->setDoesntNeedControl(true);
        *kept = made;
    }
    return kept->get();
}

void PageOrder::changeSwapOrSlide(Object*)
{
    // Tag 1 slides the cells between along; any other tag swaps two cells.
    pageMatrix_->setShiftCells(swapOrSlideMatrix_->selectedTag() == 1);
}

bool PageOrder::runModalForViewList(DocumentGravix* document)
{
    document_ = document;
    prepareMatrixFromList(document->pageList());
    // Any other answer leaves the document's list alone and starts no change.
    const bool ok = runWindow() == NSRunStoppedResponse;
    if (ok) {
        Ref<PageReorderChange> change = makeRef<PageReorderChange>(document);
        change->startChange();
        QList<Ref<GraphicViewGravix>> pages = document->pageList();
        // Works on a copy of the list; the document sees the new order only through setPageList(),
        // between the change's start and end.
        reorderList(pages);
        document->setPageList(pages);
        change->endChange();
    }
    freeImagesInMatrix();
    return ok;
}

void PageOrder::prepareMatrixFromList(const QList<Ref<GraphicViewGravix>>& pages)
{
    const int count = int(pages.size());
    // Rounds up: with four columns, 9 pages give 8 / 4 + 1 = 3 rows.
    const int rows = (count - 1) / Columns + 1;
    pageMatrix_->renewRows(rows, Columns);
    for (int position = 0; position < rows * Columns; ++position) {
        int row = 0, column = 0;
        pageMatrix_->getRowAndCol(&row, &column, position);
        Nifty2DMatrix::Cell* cell = pageMatrix_->cellAt(row, column);
        if (position < count) {
            cell->image = getImageFromView(pages[position].get(), ThumbnailSide, ThumbnailSide);
            cell->representedObject = pages[position];
            cell->tag = position;
        } else {
            // Places after the last page cannot be used, and the tag of -1 makes reorderList()
            // pass over them.
            cell->enabled = false;
            cell->bordered = false;
            cell->tag = -1;
        }
    }
    // With two pages, swapping and sliding come to the same order, so the choice matters only from
    // three on.
    swapOrSlideMatrix_->setEnabled(count > 2);
    pageMatrix_->sizeToCells();
    // The panel fits the grid between its margins and the buttons.
    const NSSize grid = pageMatrix_->frame().size;
    window_->setContentSize(NSMakeSize(std::max(grid.width + 2 * PanelMargin, 340.0f), grid.height + ButtonsHeight + PanelMargin));
    pageMatrix_->setFrameOrigin(NSMakePoint(PanelMargin, ButtonsHeight));
    pageMatrix_->display();
}

// Each page met in the grid is moved to the end of the list, so after the whole pass the list has
// the grid's order. For A, B, C with the grid showing C, A, B, the steps give A B C, then B C A,
// then C A B. A page that is not in the list is not added, and one missing from the grid is kept,
// ahead of the others.
void PageOrder::reorderList(QList<Ref<GraphicViewGravix>>& pages) const
{
    for (int row = 0; row < pageMatrix_->numberOfRows(); ++row)
        for (int column = 0; column < pageMatrix_->numberOfColumns(); ++column) {
            const Nifty2DMatrix::Cell* cell = pageMatrix_->cellAt(row, column);
            auto* page = cell && cell->tag != -1 ? dynamic_cast<GraphicViewGravix*>(cell->representedObject.get()) : nullptr;
            if (page && pages.removeAll(Ref<GraphicViewGravix>(page)) > 0)
                pages.append(Ref<GraphicViewGravix>(page));
        }
}

// The shared panel outlives the run, so its cells must let go of the page references and images.
void PageOrder::freeImagesInMatrix()
{
    for (int row = 0; row < pageMatrix_->numberOfRows(); ++row)
        for (int column = 0; column < pageMatrix_->numberOfColumns(); ++column) {
            Nifty2DMatrix::Cell* cell = pageMatrix_->cellAt(row, column);
            cell->image = QImage();
            cell->representedObject = nullptr;
        }
}

NSSize PageOrder::thumbnailSize(NSSize page, int width, int height, double* crop)
{
    const double w = page.width, h = page.height;
    // A page at least as wide as high is fitted to the width, a higher one to the height, and one
    // over twice as high as wide to the width with its height cut. For a 100 by 100 box, 800 by
    // 400 gives 100 by 50 and 600 by 800 gives 75 by 100. 200 by 500 has f = 2 and c = 250 / 100 =
    // 2.5, so 100 by 100 remains.
    double f = w / width, c = 1;
    if (w < h && h <= 2 * w)
        f = h / height;
    else if (h > 2 * w)
        c = (h / f) / height;
    if (crop)
        *crop = c;
    const double scaledHeight = std::floor(h / f);
    return NSMakeSize(float(std::floor(w / f)), float(c != 1 ? std::floor(scaledHeight / c) : scaledHeight));
}

// The page's graphics drawn straight at the thumbnail's scale over its background colour, the top of
// the page at the top of the image.
QImage PageOrder::getImageFromView(GraphicView* page, int width, int height)
{
    const NSSize pageSize = page->bounds().size;
    if (pageSize.width <= 0 || pageSize.height <= 0)
        return QImage();
    const NSSize size = thumbnailSize(pageSize, width, height);
    // Rounding down can give 0 for a very flat page, so each side is at least one pixel.
    QImage image(std::max(1, int(size.width)), std::max(1, int(size.height)), QImage::Format_ARGB32_Premultiplied);
    const double scale = size.width / pageSize.width;
    float r = 1, g = 1, b = 1, alpha = 1;
    if (auto* view = dynamic_cast<GraphicViewVorlanDesign*>(page); view && view->bgColor())
        view->bgColor()->getRed(&r, &g, &b, &alpha);
    // The whole image in the background colour: the rounded sizes can leave a row the page at this
    // scale does not reach.
    image.fill(QColor::fromRgbF(r, g, b));
    RasterDrawContext context(image, RasterDrawContext::imageBaseMatrix(image, scale), false);
    DrawContext::Focus focus(context);
    // Shifts the page so that its top meets the image's top. A 200 by 500 page at scale 0.5 in 100
    // pixels moves down by 500 - 200 = 300, leaving its upper 200 points in view.
    context.translate(0, -(pageSize.height - size.height / scale));
    GraphicView::drawWithoutKnobs(page->glist());
    return image;
}
