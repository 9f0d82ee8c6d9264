/*
 * Keeps the markers of a document's pages alike and their numbers up to date. A change to one
 * marker comes from PageNumText through the document and is repeated on the marker of each other
 * page. Numbers are either marked stale, to be read at the next drawing, or set at once from the
 * page's place in the list. New markers copy the first one already in the document, so that a page
 * added later matches the rest.
 */
#include "app/pages/PageNumberMarkers.h"
#include "app/AppGravix.h"
#include "app/documents/DocumentGravix.h"
#include "app/pages/PageNumText.h"
#include "canvas/page/GraphicKinds.h"
#include "canvas/undo/CreateGraphicsChange.h"
#include "platform/appkit/text/Font.h"
#include <cmath>

namespace {

// Centred on the page, 24 points up, twice as wide as "##" and one and a half lines high.
NSRect defaultMarkerFrame(const GraphicView& page, const Font& font)
{
    // For a "##" 13.4 points wide in a 12 point font this gives 27 by 18, and on a page 612 wide
    // an x of floor(585 / 2) = 292. The origin then goes through the page's grid.
    const float width = std::ceil(2 * font.widthOfString(QStringLiteral("##")));
    const float height = std::ceil(1.5f * font.pointSize());
    const float x = std::floor((page.bounds().size.width - width) / 2);
    const NSPoint origin = page.grid(NSMakePoint(x, 24));
    return NSMakeRect(origin.x, origin.y, width, height);
}

// Each other page's marker, from the last page to the first.
template <class Step>
void forOtherMarkers(const DocumentGravix& document, const PageNumText* marker, Step step)
{
    // Pages without a marker are passed over, and so is the marker the change began with, which
    // already has it.
    const DocumentGravix::PageList& pages = document.pageList();
    for (auto page = pages.crbegin(); page != pages.crend(); ++page)
        if (PageNumText* other = document.pageMarkerFor(page->get()); other && other != marker)
            step(*other);
}

}

// Here and in the four methods below, the other marker's own override runs and would carry the
// change on again. PageNumText holds its guard during the call to prevent that, so these steps are
// meant to be reached through carryToOthers().
void PageNumberMarkers::movePageNums(PageNumText* marker, NSPoint delta)
{
    forOtherMarkers(document_, marker, [&](PageNumText& other) { other.moveBy(&delta); });
}

void PageNumberMarkers::sizePageNums(PageNumText* marker, NSSize size)
{
    forOtherMarkers(document_, marker, [&](PageNumText& other) { other.sizeTo(size.width, size.height); });
}

void PageNumberMarkers::changeFontPageNums(PageNumText* marker)
{
    forOtherMarkers(document_, marker, [](PageNumText& other) { other.changeFont(); });
}

void PageNumberMarkers::setColorPageNums(PageNumText* marker, const Ref<Color>& color)
{
    forOtherMarkers(document_, marker, [&](PageNumText& other) { other.setTextColor(color); });
}

void PageNumberMarkers::setAlignPageNums(PageNumText* marker, int alignment)
{
    forOtherMarkers(document_, marker, [&](PageNumText& other) { other.setTextAlignment(alignment); });
}

// The shown page's marker is drawn again at once: its page may have a new number (after Page Order) while
// it stays in front, and a marker takes its number when it is drawn.
void PageNumberMarkers::updatePageNumTexts()
{
    // Every marker is made stale before the shown one is drawn, so that drawing looks up the new
    // number.
    for (const Ref<GraphicViewGravix>& page : document_.pageList_)
        if (PageNumText* marker = document_.pageMarkerFor(page.get()))
            marker->resetPageNumber();
    if (GraphicView* shown = document_.view_.get())
        if (PageNumText* marker = document_.pageMarkerFor(shown)) {
            shown->cache(marker->extendedBounds());
            shown->flushWindow();
        }
}

void PageNumberMarkers::updatePageNumTextsNow()
{
    // The list counts from 0 and pages from 1, so the first page gets 1. Setting a number also
    // clears the stale flag, and screen drawing keeps it until the next reset.
    for (int i = 0; i < document_.pageList_.size(); ++i)
        if (PageNumText* marker = document_.pageMarkerFor(document_.pageList_[i].get()))
            marker->resetPageNumber(i + 1);
}

void PageNumberMarkers::insertPageNum()
{
    Ref<Font> font = TextGraphic::selectedFont();
    Ref<Color> color = Color::black();
    int alignment = 2;
    document_.clearEditor();
    NSRect frame;
    // An existing marker overrides the selected font, the black colour and the default alignment
    // and frame.
    if (PageNumText* model = document_.firstPageMarker()) {
        frame = model->bounds();
        alignment = model->textAlignment();
        color = model->textColor();
        font = model->font();
    } else if (document_.view_) {
        frame = defaultMarkerFrame(*document_.view_, *font);
    }
    // The loop runs over a copy of the list, so it does not depend on the document's list staying
    // unchanged while graphics are inserted. Pages that have a marker are skipped, so a second
    // call adds none.
    for (const Ref<GraphicViewGravix>& page : DocumentGravix::PageList(document_.pageList_)) {
        if (!document_.noPageMarkerIn(page.get()))
            continue;
        Ref<PageNumText> marker = Graphic::make<PageNumText>();
        marker->initFrame(frame, page.get(), font, alignment, color);
        Ref<CreateGraphicsChange> change = makeRef<CreateGraphicsChange>(page.get(), marker.get());
        // Each page gets its own change, and the insertion must lie between its start and its end
        // to belong to it.
        change->startChangeWith(&document_);
        page->insertGraphic(marker.get());
        change->endChange();
        page->deselectAll();
    }
    document_.updateInspector();
}

void PageNumberMarkers::addMarkersToNewPages()
{
    // A document without markers stays without them; one that has any gets them on its new pages
    // too.
    if (document_.firstPageMarker())
        document_.insertPageNum();
}

PageNumText* PageNumberMarkers::markerAmong(const QList<Graphic*>& graphics)
{
    // In a list of a group holding marker A followed by marker B, B is found first. Without B the
    // search enters the group and returns A. Nested groups are searched the same way, and null
    // means there is no marker.
    for (auto it = graphics.crbegin(); it != graphics.crend(); ++it) {
        if (auto* marker = dynamic_cast<PageNumText*>(*it))
            return marker;
        if (GraphicKinds::isGroup(*it))
            if (PageNumText* inside = markerAmong(GraphicKinds::components(*it)))
                return inside;
    }
    return nullptr;
}
