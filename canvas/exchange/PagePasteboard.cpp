// Copy, cut and paste of a page's graphics, the exchange types made for other programs, and the
// answers to Services requests.
#include "canvas/page/GraphicKinds.h"
#include "canvas/exchange/PagePasteboard.h"
#include "canvas/page/PageParts.h"
#include "canvas/page/GraphicViewGravix.h"
#include "canvas/exchange/PasteboardTypes.h"
#include "canvas/page/ReadingOrder.h"
#include "canvas/undo/ChangeScope.h"
#include "canvas/undo/CutGraphicsChange.h"
#include "canvas/undo/MultipleChange.h"
#include "canvas/undo/PasteGraphicsChange.h"
#include "graphics/text/TextGraphic.h"
#include "platform/appkit/pasteboard/Pasteboard.h"
#include "platform/appkit/pasteboard/PasteboardOwner.h"
#include "platform/appkit/presenters/Presenter.h"
#include "platform/appkit/text/RichText.h"
#include "platform/foundation/Unarchiver.h"
#include <QSet>
#include <cmath>

namespace {

// The step of repeated pastes and the first graphic of the first offset paste, shared by all pages.
NSPoint& sharedPasteStep()
{
    // Kept outside the pages, so a step found by pasting on one page also serves repeated pastes
    // on another.
    static NSPoint step;
    return step;
}

Ref<Graphic>& referenceGraphic()
{
    // The Ref keeps the graphic alive, so its bounds can still be read at the next paste even if
    // it has left its page.
    static Ref<Graphic> graphic;
    return graphic;
}

// The graphics without nulls and repeats, each where it first stands.
GraphicView::GraphicList withoutRepeats(const GraphicView::GraphicList& graphics)
{
    // Graphics are compared by address, not by content: A, null, B, A gives A, B.
    QSet<const Graphic*> seen;
    seen.reserve(graphics.size());
    GraphicView::GraphicList once;
    once.reserve(graphics.size());
    for (const Ref<Graphic>& graphic : graphics)
        if (graphic && !seen.contains(graphic.get())) {
            seen.insert(graphic.get());
            once.append(graphic);
        }
    return once;
}

// The list rebuilt once with the graphics in front in their order and the rest behind them in theirs,
// whether or not some of the graphics were in it already.
void putInFront(GraphicView::GraphicList& list, const GraphicView::GraphicList& front)
{
    // With the list A, B, C, D and C, X in front the result is C, X, A, B, D. The set of addresses
    // keeps the work linear for long lists.
    QSet<const Graphic*> moved;
    moved.reserve(front.size());
    for (const Ref<Graphic>& graphic : front)
        moved.insert(graphic.get());
    GraphicView::GraphicList rebuilt;
    rebuilt.reserve(front.size() + list.size());
    rebuilt.append(front);
    for (const Ref<Graphic>& graphic : std::as_const(list))
        if (!moved.contains(graphic.get()))
            rebuilt.append(graphic);
    list.swap(rebuilt);
}

// Makes the PostScript, TIFF and PNG types of a copied graphic list when a reader asks for them: the
// list is read into a page of its own and rendered there.
class GraphicListProvider : public PasteboardOwner {
public:
    void provideData(Pasteboard* pasteboard, const QString& type) override
    {
        // The type picks the exporter method first, so a request for another type returns before
        // the list is read.
        QByteArray (PageExport::*render)(const GraphicView::GraphicList&) = nullptr;
        if (type == NSPostScriptPboardType)
            render = &PageExport::dataForPSUsingList;
        else if (type == NSTIFFPboardType)
            render = &PageExport::dataForTIFFUsingList;
        else if (type == PNGPboardType)
            render = &PageExport::dataForPNGUsingList;
        else
            return;
        const QByteArray list = pasteboard->dataForType(GraphicListPboardType);
        if (list.isEmpty())
            return;
        // A list that fails to decode is logged here and the type stays without data, so the
        // exception does not reach the program part that asked for it.
        try {
            QByteArray data = convert(list, render);
            if (!data.isEmpty())
                pasteboard->setData(data, type);
        } catch (const Exception& e) {
            qWarning("The %s of a copied list cannot be made: %s", qPrintable(type), qPrintable(e.reason()));
        }
    }

    static QByteArray convert(const QByteArray& list, QByteArray (PageExport::*render)(const GraphicView::GraphicList&))
    {
        Unarchiver unarchiver(list);
        std::optional<GraphicView::GraphicList> graphics = GraphicView::coreRead(unarchiver);
        if (!graphics || graphics->isEmpty())
            return {};
        // The page starts at the origin and reaches the far corner of the graphics: a box at (30,
        // 40) of 100 by 50 gives a page of 130 by 90. The lower limit of 1 keeps its size positive
        // when the graphics lie at negative coordinates.
        const NSRect box = GraphicView::getBBoxOfArray(*graphics);
        const NSSize size = NSMakeSize(std::max(1.0f, NSMaxX(box)), std::max(1.0f, NSMaxY(box)));
        Ref<GraphicViewGravix> page = makeRef<GraphicViewGravix>(NSMakeRect(0, 0, size.width, size.height));
        // Rendering on this temporary page leaves the page that was copied from alone, so the
        // result does not depend on what has happened there since the copy.
        return (page->parts().exporter.*render)(*graphics);
    }
};

GraphicListProvider& listProvider()
{
    // The provider has no state and lives as long as the program, so types promised by a copy can
    // still be made after the page that copied is gone.
    static GraphicListProvider provider;
    return provider;
}

bool pasteboardOffersList(Pasteboard* pasteboard)
{
    return !pasteboard->availableTypeFromArray({GraphicListPboardType}).isEmpty();
}

// The graphics of the pasteboard's list; none when it does not decode or is empty.
GraphicView::GraphicList pastedList(Pasteboard* pasteboard)
{
    try {
        // A decoding error and a missing list both come back as an empty list, so callers need
        // just one test.
        Unarchiver unarchiver(pasteboard->dataForType(GraphicListPboardType));
        return GraphicView::coreRead(unarchiver).value_or(GraphicView::GraphicList());
    } catch (const Exception& e) {
        qWarning("The pasted graphics do not decode: %s", qPrintable(e.reason()));
        return {};
    }
}

NSPoint centreOf(const NSRect& rect)
{
    // Half the size is rounded to a whole number before it is added: a width of 15 at x 10 gives
    // 10 + 8 = 18.
    return NSMakePoint(rect.origin.x + std::floor(rect.size.width / 2 + 0.5f),
                       rect.origin.y + std::floor(rect.size.height / 2 + 0.5f));
}

}

PagePasteboard::PagePasteboard(GraphicView& page) : page_(page) {}

PagePasteboard::~PagePasteboard() = default;

void PagePasteboard::registerPasteboardCommands()
{
    // The actions capture this object, so it must live as long as the page can still perform them.
    page_.addAction(QStringLiteral("copy"), [this](Object* sender) { copy(sender); });
    page_.addAction(QStringLiteral("cut"), [this](Object* sender) { cut(sender); });
    page_.addAction(QStringLiteral("paste"), [this](Object* sender) { paste(sender); });
}

NSPoint PagePasteboard::pasteStep()
{
    return sharedPasteStep();
}

// ---- Copy and cut

bool PagePasteboard::copyToPasteboard(Pasteboard* pasteboard, const QStringList* types)
{
    // Tested before anything is declared, so a copy with nothing selected leaves the pasteboard's
    // contents in place.
    if (page_.state().slist.isEmpty() || !pasteboard)
        return false;
    // The list is declared whatever types were asked for, because listProvider renders the picture
    // types from it.
    QStringList declared{GraphicListPboardType};
    for (const QString& type : {NSPostScriptPboardType, NSTIFFPboardType, PNGPboardType})
        if (!types || IncludesType(*types, type))
            declared << type;
    // Other programs are offered the selection's texts beside its pictures. The embedding markers
    // hold no data here, so they are not offered: a reader would find an empty type.
    RichText texts;
    for (const Ref<Graphic>& graphic : ReadingOrder::textGraphics(page_.state().slist))
        if (auto* text = dynamic_cast<TextGraphic*>(graphic.get()))
            text->writeRTFToText(texts);
    // Asking for either plain text or RTF brings both, and neither is declared when the selection
    // holds no characters.
    const bool withTexts = !texts.string().isEmpty()
        && (!types || IncludesType(*types, NSStringPboardType) || IncludesType(*types, NSRTFPboardType));
    if (withTexts)
        declared << NSStringPboardType << NSRTFPboardType;
    // Declaring comes first, as it starts new pasteboard contents. The picture types are just
    // promised here and made by the provider on request; the list and the texts are set right
    // below.
    pasteboard->declareTypes(declared, &listProvider());
    const QByteArray list = copySelection();
    if (!list.isEmpty())
        pasteboard->setData(list, GraphicListPboardType);
    if (withTexts) {
        pasteboard->setString(texts.string(), NSStringPboardType);
        pasteboard->setData(texts.RTF(), NSRTFPboardType);
    }
    return true;
}

QByteArray PagePasteboard::copySelection()
{
    return page_.state().slist.isEmpty() ? QByteArray() : GraphicView::writeQuilloList(page_.state().slist, &page_);
}

void PagePasteboard::copy(Object*)
{
    Pasteboard* pasteboard = Pasteboard::general();
    if (!copyToPasteboard(pasteboard))
        return;
    // Remembering the count that this copy produced lets the next paste recognise its own
    // contents. Starting at one paste moves the first copy one step off the original, which is
    // still on the page.
    lastPastedChangeCount_ = lastCopiedChangeCount_ = pasteboard->changeCount();
    consecutivePastes_ = 1;
    originalPaste_ = page_.state().slist.first();
}

void PagePasteboard::copyAll(Object* sender)
{
    // The selection list stands for all graphics just while copy runs, then the saved list
    // returns. The graphics themselves are not told they are selected.
    const GraphicList selection = page_.state().slist;
    page_.state().slist = page_.state().glist;
    copy(sender);
    page_.state().slist = selection;
}

void PagePasteboard::cut(Object* sender)
{
    if (page_.state().slist.isEmpty())
        return;
    // Opened before the copy and the deletion, so that the deletion falls inside this one undoable
    // change.
    ChangeScope change(makeRef<CutGraphicsChange>(&page_), &page_);
    copy(sender);
    // These values must be set after copy, which updates lastCopiedChangeCount_ and sets
    // consecutivePastes_ to 1. Zero makes the first paste after a cut land where the graphics
    // were, since the step is multiplied by it.
    lastCutChangeCount_ = lastCopiedChangeCount_;
    page_.deleteSelection(sender);
    consecutivePastes_ = 0;
}

// ---- Paste

void PagePasteboard::paste(Object*)
{
    Pasteboard* pasteboard = Pasteboard::general();
    const GraphicList pasted = pasteFromPasteboard(pasteboard);
    // The list is empty after foreign data was pasted, so such a paste gets no repeat offset.
    if (!pasted.isEmpty())
        applyRepeatedPasteOffset(pasteboard, pasted);
    // A page with controls names the pasted selection there.
    page_.performAction(QStringLiteral("updateZoomer"), nullptr);
}

void PagePasteboard::applyRepeatedPasteOffset(Pasteboard* pasteboard, const GraphicList& pasted)
{
    const Ref<Graphic>& first = pasted.first();
    const int count = pasteboard->changeCount();
    // Another count means the contents are new since the last paste or copy here. They go in at
    // their own position, and the increment at the end makes the next paste the first one with an
    // offset.
    if (lastPastedChangeCount_ != count) {
        consecutivePastes_ = 0;
        lastPastedChangeCount_ = count;
        originalPaste_ = first;
    } else {
        NSPoint& step = sharedPasteStep();
        // The first offset paste uses a default step: one grid space right and down, or 9 points
        // with the grid disabled. Its first graphic is kept, so that the next paste can see where
        // the user moved it.
        if (consecutivePastes_ == 1) {
            step = page_.state().flags.gridDisabled ? NSMakePoint(9, -9) : NSMakePoint(page_.state().gridSpacing, -page_.state().gridSpacing);
            referenceGraphic() = first;
        } else if (consecutivePastes_ == 2 && referenceGraphic() && originalPaste_) {
            // The step is now the distance the user left between the original and the first copy.
            // If that copy was dragged to (30, -20) from the original, this paste goes to (60,
            // -40) and the following one to (90, -60).
            step = NSMakePoint(referenceGraphic()->bounds().origin.x - originalPaste_->bounds().origin.x,
                               referenceGraphic()->bounds().origin.y - originalPaste_->bounds().origin.y);
        }
        // Pasted graphics arrive at the position they were copied from, so the step is multiplied
        // by the number of pastes and not added to the previous copy's place.
        const NSPoint offset = NSMakePoint(step.x * consecutivePastes_, step.y * consecutivePastes_);
        if (offset.x != 0 || offset.y != 0) {
            Graphic::ExactMoves exact;
            for (const Ref<Graphic>& graphic : page_.state().slist)
                graphic->moveBy(&offset);
        }
    }
    // Has to follow the offset, because repeated steps can carry the selection off the page.
    moveSlistIntoBounds();
    ++consecutivePastes_;
    page_.recacheSelection();
    page_.flushWindow();
    page_.setCurrentGraphic(nullptr);
}

GraphicView::GraphicList PagePasteboard::pasteFromPasteboard(Pasteboard* pasteboard, NSPoint point)
{
    if (!pasteboard)
        return {};
    GraphicList pasted;
    if (pasteboardOffersList(pasteboard)) {
        // Decoded before the deselection, so a list that cannot be read leaves the selection as it
        // was.
        const GraphicList graphics = pastedList(pasteboard);
        if (graphics.isEmpty())
            return {};
        for (const Ref<Graphic>& graphic : graphics)
            if (page_.allowPasteOf(graphic.get()))
                pasted.append(graphic);
        // The old selection is cleared first because insertPasted adds to the selection list and
        // does not replace it.
        page_.deselectAll(&page_);
        ChangeScope change(makeRef<PasteGraphicsChange>(&page_, pasted), &page_);
        insertPasted(pasted, pasteboard, true);
    } else {
        // The point (0, 0) stands for no point given and becomes the centre of the visible part.
        // The point matters for foreign data alone; a graphic list keeps its own coordinates.
        if (point.x == 0 && point.y == 0)
            point = centreOf(page_.visibleRect());
        pasteForeignDataFromPasteboard(pasteboard, point);
    }
    page_.scrollSelectionToVisible();
    return pasted;
}

// The list goes to the front of the page and of the selection in its order, each list rebuilt once;
// then each graphic, from the last to the first, hears it was added.
void PagePasteboard::insertPasted(const GraphicList& graphics, Pasteboard* pasteboard, bool resetIdentifiers)
{
    // False just when the pasteboard still holds this page's last cut and nothing has been pasted
    // since: the graphics are then being moved, not duplicated. A second paste of the same cut
    // counts as a copy again.
    const bool freshLinks = !(lastCutChangeCount_ == pasteboard->changeCount() && consecutivePastes_ == 0);
    const GraphicList pasted = withoutRepeats(graphics);
    for (const Ref<Graphic>& graphic : pasted)
        graphic->select();
    putInFront(page_.state().slist, pasted);
    putInFront(page_.state().glist, pasted);
    for (auto it = pasted.crbegin(); it != pasted.crend(); ++it) {
        Graphic* graphic = it->get();
        graphic->wasAddedTo(&page_);
        // A graphic that might be linked takes this branch even when identifiers are to be reset,
        // so resetIdentifier is not called for it here.
        if (graphic->mightBeLinked())
            graphic->readLinkFromPasteboard(pasteboard, nullptr, freshLinks);
        else if (resetIdentifiers)
            graphic->resetIdentifier();
        // The flag is just raised here; a paste without groups leaves its earlier value.
        if (GraphicKinds::isGroupLike(graphic))
            page_.state().flags.groupInSlist = true;
    }
}

bool PagePasteboard::pasteForeignDataFromPasteboard(Pasteboard* pasteboard, NSPoint point)
{
    Ref<Graphic> graphic;
    // Pictures are tried before text. When no picture maker is installed, or it returns nothing,
    // the same pasteboard is read as text.
    const ImagePasting& images = ImagePasting::shared();
    if (images.make && !pasteboard->availableTypeFromArray(images.readableTypes).isEmpty())
        graphic = images.make(pasteboard);
    if (!graphic) {
        Ref<TextGraphic> text = makeRef<TextGraphic>();
        bool pastLimits = false;
        if (text->initWithPasteboard(pasteboard, &page_, &pastLimits))
            graphic = text;
        else if (pastLimits)
            NSRunAlertPanel(QString(), TextGraphic::pastLimitsMessage(), QString());
    }
    if (!graphic)
        return false;
    // The selection is given up once there is a graphic to put in its place, not before.
    page_.deselectAll(&page_);
    return page_.placeGraphic(graphic.get(), point, true) != nullptr;
}

bool PagePasteboard::pasteAll(Object*)
{
    Pasteboard* pasteboard = Pasteboard::general();
    if (!pasteboardOffersList(pasteboard))
        return false;
    const GraphicList graphics = pastedList(pasteboard);
    if (graphics.isEmpty())
        return false;
    // Unlike pasteFromPasteboard, this keeps the identifiers, does not ask allowPasteOf, leaves
    // the present selection in the list and opens no change of its own.
    insertPasted(graphics, pasteboard, false);
    return true;
}

// The selection's centre moves onto the page's centre, snapped to the grid.
void PagePasteboard::moveSlistIntoBounds()
{
    if (page_.state().slist.isEmpty())
        return;
    const NSRect box = GraphicView::getBBoxOfArray(page_.state().slist);
    // A selection that overlaps the page even partly stays where it is; just one wholly outside is
    // moved.
    if (NSIntersectsRect(box, page_.bounds()))
        return;
    const NSPoint boxCentre = NSMakePoint(NSMidX(box), NSMidY(box));
    const NSPoint pageCentre = NSMakePoint(NSMidX(page_.bounds()), NSMidY(page_.bounds()));
    // The vector is snapped, not the final position, so graphics that sat on the grid stay on it,
    // and the centre may miss the page's centre by a fraction of the spacing.
    const NSPoint vector = page_.grid(NSMakePoint(pageCentre.x - boxCentre.x, pageCentre.y - boxCentre.y));
    for (const Ref<Graphic>& graphic : page_.state().slist)
        graphic->moveBy(&vector);
}

// ---- Services

bool PagePasteboard::validRequestorForSendType(const QString& sendType, const QString& returnType) const
{
    // An empty type means that nothing is asked for on that side, so it passes; the last condition
    // below refuses a request with both sides empty. Sending also needs a selection, returning
    // does not.
    const bool sendable = sendType.isEmpty()
        || ((sendType == NSPostScriptPboardType || sendType == NSTIFFPboardType || sendType == GraphicListPboardType)
            && !page_.state().slist.isEmpty());
    const bool returnable = returnType.isEmpty() || returnType == GraphicListPboardType
        || IncludesType(ImagePasting::shared().readableTypes, returnType) || !TextPasteType({returnType}).isEmpty();
    return sendable && returnable && !(sendType.isEmpty() && returnType.isEmpty());
}

bool PagePasteboard::writeSelectionToPasteboard(Pasteboard* pasteboard, const QStringList& types)
{
    // A request for text types alone is refused here, before the pasteboard is touched. Text goes
    // out just beside one of these three types.
    const bool offered = IncludesType(types, NSPostScriptPboardType) || IncludesType(types, NSTIFFPboardType)
        || IncludesType(types, GraphicListPboardType);
    if (!offered || !copyToPasteboard(pasteboard, &types))
        return false;
    // Tells readSelectionFromPasteboard that the answer replaces the selection and is not simply
    // added.
    page_.state().flags.serviceActsOnSelection = true;
    return true;
}

// The answer is decoded and checked before anything is deleted, so a failed service leaves the
// selection in place.
bool PagePasteboard::readSelectionFromPasteboard(Pasteboard* pasteboard)
{
    if (!pasteboard || DrawPasteType(pasteboard->types()).isEmpty())
        return false;
    if (pasteboardOffersList(pasteboard) && pastedList(pasteboard).isEmpty())
        return false;
    // Groups the deletion and the paste, which opens its own change, into one step to undo.
    ChangeScope change(makeRef<MultipleChange>(Change::localizedOperationName(QStringLiteral("Service Call"))), &page_);
    NSPoint point;
    if (page_.state().flags.serviceActsOnSelection) {
        // The centre is taken before the deletion, while the selection still has bounds. It places
        // an answer of foreign data where the selection was.
        if (!page_.state().slist.isEmpty())
            point = centreOf(GraphicView::getBBoxOfArray(page_.state().slist));
        page_.deleteSelection(&page_);
        // Cleared after one use, so a later answer that no selection was sent for deletes nothing.
        page_.state().flags.serviceActsOnSelection = false;
    }
    pasteFromPasteboard(pasteboard, point);
    page_.recacheSelection();
    page_.flushWindow();
    return true;
}
