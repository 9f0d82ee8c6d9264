/*
 * Keeps the page-number markers of a document in step. A page's marker is looked up by searching
 * its graphics, groups included, and the other operations build on that lookup: edits to one
 * marker are repeated on those of the other pages, numbers are refreshed, and pages without a
 * marker get one modelled on the first found. Nothing is cached, so each operation searches the
 * pages afresh.
 */
#include "app/AppGravix.h"
#include "app/DocumentGravix.h"
#include "app/PageNumText.h"
#include "canvas/GraphicKinds.h"
#include "canvas/undo/CreateGraphicsChange.h"
#include "platform/appkit/Font.h"
#include <cmath>

namespace {

// Searches from the end of the list and goes into a group before moving on to earlier entries, so
// the last marker wins. For the list A, group(M1), M2 the answer is M2; for M2, group(M1) it is
// M1. Null means that neither the list nor its nested groups hold a marker.
PageNumText* markerAmong(const QList<Graphic*>& graphics)
{
    for (auto it = graphics.crbegin(); it != graphics.crend(); ++it) {
        if (auto* marker = dynamic_cast<PageNumText*>(*it))
            return marker;
        if (GraphicKinds::isGroup(*it))
            if (PageNumText* inside = markerAmong(GraphicKinds::components(*it)))
                return inside;
    }
    return nullptr;
}

// Centred on the page, 24 points up, twice as wide as "##" and one and a half lines high.
NSRect defaultMarkerFrame(const GraphicView& page, const Font& font)
{
    // Sizes round up so the text is not cut, and x rounds down to a whole point. With a 12 point
    // font the height is 18; a width of 27 on a page 612 wide gives x = 292 before the grid is
    // applied.
    const float width = std::ceil(2 * font.widthOfString(QStringLiteral("##")));
    const float height = std::ceil(1.5f * font.pointSize());
    const float x = std::floor((page.bounds().size.width - width) / 2);
    const NSPoint origin = page.grid(NSMakePoint(x, 24));
    return NSMakeRect(origin.x, origin.y, width, height);
}

}

PageNumText* DocumentGravix::pageMarkerFor(const GraphicView* page) const
{
    if (!page)
        return nullptr;
    // Bare pointers, because markerAmong also takes the component lists of groups; the page's own
    // list keeps the graphics alive meanwhile.
    QList<Graphic*> graphics;
    for (const Ref<Graphic>& graphic : page->glist())
        graphics.append(graphic.get());
    return markerAmong(graphics);
}

bool DocumentGravix::canUsePageNumMarker() const
{
    for (const Ref<GraphicViewGravix>& page : pageList_)
        if (noPageMarkerIn(page.get()))
            return true;
    return false;
}

PageNumText* DocumentGravix::firstPageMarker() const
{
    for (const Ref<GraphicViewGravix>& page : pageList_)
        if (PageNumText* marker = pageMarkerFor(page.get()))
            return marker;
    return nullptr;
}

int DocumentGravix::pageNumberForMarker(const PageNumText* marker) const
{
    // During an HTML export the current page's number is used, whichever page holds the marker.
    // Under another kind of application object the cast gives null and the search below runs.
    if (auto* app = dynamic_cast<AppGravix*>(NSApp); app && app->isExportingHTML())
        return currentPageNumber();
    // Pages count from 1, so a marker on the first page, index 0, gives 1. A marker that
    // pageMarkerFor does not return for any page, such as one not yet inserted, falls back to the
    // current page's number.
    for (int i = 0; i < pageList_.size(); ++i)
        if (pageMarkerFor(pageList_[i].get()) == marker)
            return i + 1;
    return currentPageNumber();
}

namespace {

// Each other page's marker, from the last page to the first.
template <class Step>
void forOtherMarkers(const DocumentGravix& document, const PageNumText* marker, Step step)
{
    const DocumentGravix::PageList& pages = document.pageList();
    for (auto page = pages.crbegin(); page != pages.crend(); ++page)
        if (PageNumText* other = document.pageMarkerFor(page->get()); other && other != marker)
            step(*other);
}

}

void DocumentGravix::movePageNums(PageNumText* marker, NSPoint delta)
{
    // The marker passed in is skipped, here and in the functions below, so a caller that has
    // already changed it does not have the change applied twice.
    forOtherMarkers(*this, marker, [&](PageNumText& other) { other.moveBy(&delta); });
}

void DocumentGravix::sizePageNums(PageNumText* marker, NSSize size)
{
    forOtherMarkers(*this, marker, [&](PageNumText& other) { other.sizeTo(size.width, size.height); });
}

void DocumentGravix::changeFontPageNums(PageNumText* marker)
{
    forOtherMarkers(*this, marker, [](PageNumText& other) { other.changeFont(); });
}

void DocumentGravix::setColorPageNums(PageNumText* marker, const Ref<Color>& color)
{
    forOtherMarkers(*this, marker, [&](PageNumText& other) { other.setTextColor(color); });
}

void DocumentGravix::setAlignPageNums(PageNumText* marker, int alignment)
{
    forOtherMarkers(*this, marker, [&](PageNumText& other) { other.setTextAlignment(alignment); });
}

void DocumentGravix::updatePageNumTexts()
{
    for (const Ref<GraphicViewGravix>& page : pageList_)
        if (PageNumText* marker = pageMarkerFor(page.get()))
            marker->resetPageNumber();
}

void DocumentGravix::updatePageNumTextsNow()
{
    // Hands each marker its number directly from the page's position, so the result does not
    // depend on the current page or on an export, as pageNumberForMarker does.
    for (int i = 0; i < pageList_.size(); ++i)
        if (PageNumText* marker = pageMarkerFor(pageList_[i].get()))
            marker->resetPageNumber(i + 1);
}

void DocumentGravix::insertPageNum(Object*)
{
    Ref<Font> font = TextGraphic::selectedFont();
    Ref<Color> color = Color::black();
    int alignment = 2;
    clearEditor();
    NSRect frame;
    // An existing marker supplies frame, alignment, colour and font, so new markers match it; the
    // selected font and the default frame serve only when there is none.
    if (PageNumText* model = firstPageMarker()) {
        frame = model->bounds();
        alignment = model->textAlignment();
        color = model->textColor();
        font = model->font();
    } else if (view_) {
        frame = defaultMarkerFrame(*view_, *font);
    }
    // Loops over a copy of the page list, so a change to pageList_ during the insertions cannot
    // invalidate the iteration.
    for (const Ref<GraphicViewGravix>& page : PageList(pageList_)) {
        // Skipping pages that already have a marker makes it possible to run this again after
        // pages were added.
        if (!noPageMarkerIn(page.get()))
            continue;
        Ref<PageNumText> marker = Graphic::make<PageNumText>();
        marker->initFrame(frame, page.get(), font, alignment, color);
        // Each page gets its own change object. The insertion must stay between startChangeWith
        // and endChange, so that it happens while the change is open.
        Ref<CreateGraphicsChange> change = makeRef<CreateGraphicsChange>(page.get(), marker.get());
        change->startChangeWith(this);
        page->insertGraphic(marker.get());
        change->endChange();
        page->deselectAll();
    }
    updateInspector();
}

void DocumentGravix::addMarkersToNewPages()
{
    // An existing marker is the sign that the document uses page numbers; without one, new pages
    // stay unnumbered.
    if (firstPageMarker())
        insertPageNum();
}
