/*
 * Prints a list of pages by placing one at a time inside itself. initFrame supplies the pages and
 * the document, the page methods then bring each page in by its number from 1, and the prologue
 * defines the patterns of all pages up front.
 */
#include "app/documents/BogonView.h"
#include "app/documents/DocumentGravix.h"
#include "canvas/page/GraphicViewGravix.h"
#include "canvas/PatternServices.h"
#include "graphics/VDDefaults.h"
#include "graphics/drawAll.h"

QUILLO_DEFINE_CLASS(BogonView, View)

void BogonView::initFrame(NSRect frame, const QList<GraphicViewGravix*>& pages, DocumentGravix* owner)
{
    setFrame(frame);
    setBounds(NSMakeRect(0, 0, frame.size.width, frame.size.height));
    pageList_ = pages;
    delegate_ = owner;
}

bool BogonView::knowsPagesFirstLast(int* first, int* last)
{
    *first = 1;
    *last = int(pageList_.size());
    return true;
}

NSRect BogonView::rectForPage(int page)
{
    // The former page goes first, so a number out of range leaves the view empty and gives an
    // empty rectangle.
    removePage();
    if (page < 1 || page > pageList_.size())
        return NSRect();
    GraphicViewGravix* shown = pageList_[page - 1];
    addSubview(Ref<View>(shown));
    return shown->frame();
}

void BogonView::removePage()
{
    // The list is read anew each round because removing a view shortens it.
    while (!subviews().empty())
        subviews().back()->removeFromSuperview();
}

void BogonView::endPrologue()
{
    PSInit();
    outputPatternProcs();
}

// Each pattern once, collected from the last page to the first and defined from the last to the first.
void BogonView::outputPatternProcs()
{
    // With patterns A, B on page 1 and B, C on page 2, the list becomes B, C, A and the
    // definitions run A, C, B.
    QStringList names;
    for (auto page = pageList_.crbegin(); page != pageList_.crend(); ++page)
        for (const QString& name : PatternServices::patternNamesOf((*page)->glist()))
            if (!names.contains(name))
                names.append(name);
    for (auto name = names.crbegin(); name != names.crend(); ++name)
        PatternServices::shared().definePattern(*name);
}

void BogonView::drawSheetBorderWithSize(NSSize)
{
    if (pageList_.isEmpty() || !delegate_ || !VDGetDefaultBoolValue(QStringLiteral("PrintFileNameAndDate")))
        return;
    pageList_.first()->outputFileAndDate(delegate_->filename());
}
