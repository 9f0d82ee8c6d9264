// Copy, cut and paste of a page's graphics, the exchange types made for other programs, and the
// answers to Services requests.
#include "canvas/CanvasServices.h"
#include "canvas/ExportStateGuard.h"
#include "canvas/GraphicKinds.h"
#include "canvas/GraphicView.h"
#include "canvas/GraphicViewGravix.h"
#include "canvas/PasteboardTypes.h"
#include "canvas/ReadingOrder.h"
#include "canvas/undo/ChangeScope.h"
#include "canvas/undo/CutGraphicsChange.h"
#include "canvas/undo/MultipleChange.h"
#include "canvas/undo/PasteGraphicsChange.h"
#include "graphics/TextGraphic.h"
#include "graphics/VDDefaults.h"
#include "platform/appkit/Pasteboard.h"
#include "platform/appkit/PasteboardOwner.h"
#include "platform/appkit/RichText.h"
#include "platform/dps/RasterDrawContext.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Unarchiver.h"
#include <QBuffer>
#include <QCoreApplication>
#include <QImageWriter>
#include <algorithm>
#include <cmath>

namespace {

// The step of repeated pastes and the first graphic of the first offset paste, shared by all pages.
NSPoint& sharedPasteStep()
{
    // Static storage starts at zero. applyRepeatedPasteOffset() sets it on the first repeat and
    // uses it again for later ones, also on other pages.
    static NSPoint step;
    return step;
}

Ref<Graphic>& referenceGraphic()
{
    static Ref<Graphic> graphic;
    return graphic;
}

// Makes the PostScript, TIFF and PNG types of a copied graphic list when a reader asks for them: the
// list is read into a page of its own and rendered there.
class GraphicListProvider : public PasteboardOwner {
public:
    void provideData(Pasteboard* pasteboard, const QString& type) override
    {
        QByteArray (GraphicView::*render)(const GraphicView::GraphicList&) = nullptr;
        if (type == NSPostScriptPboardType)
            render = &GraphicView::dataForPSUsingList;
        else if (type == NSTIFFPboardType)
            render = &GraphicView::dataForTIFFUsingList;
        else if (type == PNGPboardType)
            render = &GraphicView::dataForPNGUsingList;
        else
            return;
        // The list is read back from the pasteboard rather than from the page, so the rendering
        // shows what was copied even if the page has changed since.
        const QByteArray list = pasteboard->dataForType(GraphicListPboardType);
        if (list.isEmpty())
            return;
        // Exceptions stop here: a list that does not decode leaves the type without data and
        // writes a warning.
        try {
            QByteArray data = convert(list, render);
            if (!data.isEmpty())
                pasteboard->setData(data, type);
        } catch (const Exception& e) {
            qWarning("The %s of a copied list cannot be made: %s", qPrintable(type), qPrintable(e.reason()));
        }
    }

    static QByteArray convert(const QByteArray& list, QByteArray (GraphicView::*render)(const GraphicView::GraphicList&))
    {
        Unarchiver unarchiver(list);
        std::optional<GraphicView::GraphicList> graphics = GraphicView::coreRead(unarchiver);
        if (!graphics || graphics->isEmpty())
            return {};
        const NSRect box = GraphicView::getBBoxOfArray(*graphics);
        // The page reaches from the origin to the far corner, because the graphics keep their
        // coordinates. A box of 200 by 80 at 100, 50 needs 300 by 130. Each side is at least 1.
        const NSSize size = NSMakeSize(std::max(1.0f, NSMaxX(box)), std::max(1.0f, NSMaxY(box)));
        Ref<GraphicViewGravix> page = makeRef<GraphicViewGravix>(NSMakeRect(0, 0, size.width, size.height));
        return (page.get()->*render)(*graphics);
    }
};

GraphicListProvider& listProvider()
{
    // The pasteboard keeps this object as owner after the copy, so it must outlive the page that
    // copied.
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
        // A refused list and a decoding error both come out as an empty list, so callers need only
        // one test.
        Unarchiver unarchiver(pasteboard->dataForType(GraphicListPboardType));
        return GraphicView::coreRead(unarchiver).value_or(GraphicView::GraphicList());
    } catch (const Exception& e) {
        qWarning("The pasted graphics do not decode: %s", qPrintable(e.reason()));
        return {};
    }
}

// The size in pixels of an image of the box: its points, scaled down to stay within the pixel cap.
double exportScale(const NSRect& box)
{
    // Worked out in double, because the product of two large sides could overflow an int. An image
    // of four times the cap gets a scale of 0.5: half of each side, a quarter of the pixels.
    const double pixels = std::ceil(double(box.size.width)) * std::ceil(double(box.size.height));
    return pixels > GraphicView::MaxExportPixels ? std::sqrt(GraphicView::MaxExportPixels / pixels) : 1.0;
}

QByteArray encodedImage(const QImage& image, const char* format)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // In Qt's TIFF writer 0 means uncompressed and 1 means LZW, so the setting 1 turns compression
    // off and other values turn it on.
    if (qstrcmp(format, "tiff") == 0)
        writer.setCompression(VDGetDefaultIntValue(QStringLiteral("TIFFCompressionMethod")) == 1 ? 0 : 1);
    if (!writer.write(image)) {
        qWarning("A %s image could not be written: %s", format, qPrintable(writer.errorString()));
        return {};
    }
    return data;
}

NSPoint centreOf(const NSRect& rect)
{
    // Half of each side is rounded to a whole number: a width of 5 gives 3, a width of 4 gives 2.
    return NSMakePoint(rect.origin.x + std::floor(rect.size.width / 2 + 0.5f),
                       rect.origin.y + std::floor(rect.size.height / 2 + 0.5f));
}

}

void GraphicView::registerPasteboardCommands()
{
    addAction(QStringLiteral("copy"), [this](Object* sender) { copy(sender); });
    addAction(QStringLiteral("cut"), [this](Object* sender) { cut(sender); });
    addAction(QStringLiteral("paste"), [this](Object* sender) { paste(sender); });
}

NSPoint GraphicView::pasteStep()
{
    return sharedPasteStep();
}

// ---- Copy and cut

bool GraphicView::copyToPasteboard(Pasteboard* pasteboard, const QStringList* types)
{
    if (slist_.isEmpty() || !pasteboard)
        return false;
    // The list type is declared whatever the caller asks for, since the image types are made from
    // it. A null types argument asks for all three images.
    QStringList declared{GraphicListPboardType};
    for (const QString& type : {NSPostScriptPboardType, NSTIFFPboardType, PNGPboardType})
        if (!types || IncludesType(*types, type))
            declared << type;
    if (QCoreApplication::applicationName() == QLatin1String("Quillo"))
        declared << QOBPboardType << QOBApplicationInfoPboardType;
    // The images are only promised at this point. The provider makes them when a reader asks,
    // which saves rendering on each copy.
    pasteboard->declareTypes(declared, &listProvider());
    // Data goes in after the declaration, because declaring types empties the pasteboard.
    const QByteArray list = copySelection();
    if (!list.isEmpty())
        pasteboard->setData(list, GraphicListPboardType);
    return true;
}

QByteArray GraphicView::copySelection()
{
    return slist_.isEmpty() ? QByteArray() : writeQuilloList(slist_, this);
}

void GraphicView::copy(Object*)
{
    Pasteboard* pasteboard = Pasteboard::general();
    if (!copyToPasteboard(pasteboard))
        return;
    // Marking the copy as already pasted makes the first paste count as a repeat, so it lands
    // beside the original instead of exactly on top of it.
    lastPastedChangeCount_ = lastCopiedChangeCount_ = pasteboard->changeCount();
    consecutivePastes_ = 1;
    originalPaste_ = slist_.first();
}

void GraphicView::copyAll(Object* sender)
{
    const GraphicList selection = slist_;
    // Only slist_ is exchanged for the whole page; the graphics' own selected state is untouched,
    // so putting the list back is enough.
    slist_ = glist_;
    copy(sender);
    slist_ = selection;
}

void GraphicView::cut(Object* sender)
{
    if (slist_.isEmpty())
        return;
    ChangeScope change(makeRef<CutGraphicsChange>(this), this);
    // The copy has to come before the deletion, which takes away the selection that copy() reads.
    copy(sender);
    lastCutChangeCount_ = lastCopiedChangeCount_;
    deleteSelection(sender);
    // Replaces the 1 set by copy(). The next paste multiplies the step by 0 and puts the graphics
    // back where they were cut.
    consecutivePastes_ = 0;
}

// ---- Paste

void GraphicView::paste(Object*)
{
    Pasteboard* pasteboard = Pasteboard::general();
    const GraphicList pasted = pasteFromPasteboard(pasteboard);
    // Foreign data gives an empty list here, so it gets no repeat offset.
    if (!pasted.isEmpty())
        applyRepeatedPasteOffset(pasteboard, pasted);
    // A page with controls names the pasted selection there.
    performAction(QStringLiteral("updateZoomer"), nullptr);
}

void GraphicView::applyRepeatedPasteOffset(Pasteboard* pasteboard, const GraphicList& pasted)
{
    const Ref<Graphic>& first = pasted.first();
    const int count = pasteboard->changeCount();
    // New pasteboard content is pasted unshifted at its own place, and the count begins again from
    // there.
    if (lastPastedChangeCount_ != count) {
        consecutivePastes_ = 0;
        lastPastedChangeCount_ = count;
        originalPaste_ = first;
    } else {
        NSPoint& step = sharedPasteStep();
        // With the grid disabled the first repeat lands at 9, -9 from the original; otherwise the
        // grid spacing is used.
        if (consecutivePastes_ == 1) {
            step = flags_.gridDisabled ? NSMakePoint(9, -9) : NSMakePoint(gridSpacing_, -gridSpacing_);
            referenceGraphic() = first;
        } else if (consecutivePastes_ == 2 && referenceGraphic() && originalPaste_) {
            // The second repeat learns the step from where the user has put the first one. If that
            // now lies 30, 0 from the original, this paste lands at 60, 0 and the next at 90, 0.
            // Both graphics are held by reference, so their current positions are read.
            step = NSMakePoint(referenceGraphic()->bounds().origin.x - originalPaste_->bounds().origin.x,
                               referenceGraphic()->bounds().origin.y - originalPaste_->bounds().origin.y);
        }
        const NSPoint offset = NSMakePoint(step.x * consecutivePastes_, step.y * consecutivePastes_);
        if (offset.x != 0 || offset.y != 0) {
            Graphic::ExactMoves exact;
            // Pasting has just made slist_ the pasted graphics, so moving the selection moves
            // exactly them.
            for (const Ref<Graphic>& graphic : slist_)
                graphic->moveBy(&offset);
        }
    }
    moveSlistIntoBounds();
    // Raised only after insertPasted() has run, since that method reads the old count to recognise
    // the first paste after a cut.
    ++consecutivePastes_;
    recacheSelection();
    flushWindow();
    // Puts the drawing tool away, so the next press can select or move what was pasted.
    setCurrentGraphic(nullptr);
}

GraphicView::GraphicList GraphicView::pasteFromPasteboard(Pasteboard* pasteboard, NSPoint point)
{
    if (!pasteboard)
        return {};
    GraphicList pasted;
    if (pasteboardOffersList(pasteboard)) {
        const GraphicList graphics = pastedList(pasteboard);
        // An unreadable list ends the paste; the pasteboard's other types are not tried in its
        // place.
        if (graphics.isEmpty())
            return {};
        for (const Ref<Graphic>& graphic : graphics)
            if (allowPasteOf(graphic.get()))
                pasted.append(graphic);
        deselectAll(this);
        ChangeScope change(makeRef<PasteGraphicsChange>(this, pasted), this);
        insertPasted(pasted, pasteboard, true);
    } else {
        // The point 0, 0 stands for no point given, and foreign data then goes to the centre of
        // the visible part.
        if (point.x == 0 && point.y == 0)
            point = centreOf(visibleRect());
        pasteForeignDataFromPasteboard(pasteboard, point);
    }
    scrollSelectionToVisible();
    return pasted;
}

// From the last to the first, so that the list keeps its order at the front of the page.
void GraphicView::insertPasted(const GraphicList& graphics, Pasteboard* pasteboard, bool resetIdentifiers)
{
    // False only for the first paste after a cut, when the graphics come back as themselves. Later
    // pastes make further copies and ask for fresh links.
    const bool freshLinks = !(lastCutChangeCount_ == pasteboard->changeCount() && consecutivePastes_ == 0);
    for (auto it = graphics.crbegin(); it != graphics.crend(); ++it) {
        Graphic* graphic = it->get();
        graphic->select();
        insertIntoSlist(graphic, 0);
        // Each graphic goes in at position 0. Pasting A, B onto a page holding X gives B, X and
        // then A, B, X.
        insertIntoGlist(graphic, 0);
        graphic->wasAddedTo(this);
        // A graphic that may be linked reads its link from the pasteboard. The others get a new
        // identifier on an ordinary paste, so that a copy does not share its original's.
        if (graphic->mightBeLinked())
            graphic->readLinkFromPasteboard(pasteboard, nullptr, freshLinks);
        else if (resetIdentifiers)
            graphic->resetIdentifier();
        if (GraphicKinds::isGroupLike(graphic))
            flags_.groupInSlist = true;
    }
}

bool GraphicView::pasteForeignDataFromPasteboard(Pasteboard* pasteboard, NSPoint point)
{
    Ref<Graphic> graphic;
    const ImagePasting& images = ImagePasting::shared();
    // Images are tried before text. The maker is tested first because it may not be set.
    if (images.make && !pasteboard->availableTypeFromArray(images.readableTypes).isEmpty())
        graphic = images.make(pasteboard);
    if (!graphic) {
        Ref<TextGraphic> text = makeRef<TextGraphic>();
        if (text->initWithPasteboard(pasteboard, this))
            graphic = text;
    }
    if (!graphic)
        return false;
    // The selection is dropped only once there is something to place, so a failed paste keeps it.
    deselectAll(this);
    return placeGraphic(graphic.get(), point, true) != nullptr;
}

bool GraphicView::pasteAll(Object*)
{
    Pasteboard* pasteboard = Pasteboard::general();
    if (!pasteboardOffersList(pasteboard))
        return false;
    const GraphicList graphics = pastedList(pasteboard);
    if (graphics.isEmpty())
        return false;
    // Identifiers are kept, unlike in an ordinary paste, and the graphics do not pass through
    // allowPasteOf().
    insertPasted(graphics, pasteboard, false);
    return true;
}

// The selection's centre moves onto the page's centre, snapped to the grid.
void GraphicView::moveSlistIntoBounds()
{
    if (slist_.isEmpty())
        return;
    const NSRect box = getBBoxOfArray(slist_);
    // Even a partial overlap with the page is enough to leave the selection where it is.
    if (NSIntersectsRect(box, bounds()))
        return;
    const NSPoint boxCentre = NSMakePoint(NSMidX(box), NSMidY(box));
    const NSPoint pageCentre = NSMakePoint(NSMidX(bounds()), NSMidY(bounds()));
    // With the page's centre at 300, 400 and the selection's at 900, 400, the vector is -600, 0
    // before snapping.
    const NSPoint vector = grid(NSMakePoint(pageCentre.x - boxCentre.x, pageCentre.y - boxCentre.y));
    for (const Ref<Graphic>& graphic : slist_)
        graphic->moveBy(&vector);
}

// ---- Renderings for the pasteboard and files

QByteArray GraphicView::dataForPS()
{
    ExportStateGuard guard(*this);
    // The box below is measured after the guard has taken charge of the zoom.
    guard.saveZoom();
    NSRect box = getBestBBoxOfArray(glist_);
    box.size.width += 1;
    box.size.height += 1;
    // Together with the extra height this keeps the upper edge and extends the lower one: a box at
    // y 20 and 50 high becomes y 19 and 51 high, still ending at 70.
    box.origin.y -= 1;
    return dataWithEPSInsideRect(box);
}

QByteArray GraphicView::dataForPSUsingList(const GraphicList& graphics)
{
    ExportStateGuard guard(*this);
    // The list takes the place of glist_ while the guard lives, which lets dataForPS() render it
    // without knowing. The inner guard there ends first.
    guard.useList(graphics);
    return dataForPS();
}

QByteArray GraphicView::renderImage(const GraphicList& graphics, const char* format)
{
    if (graphics.isEmpty())
        return {};
    ExportStateGuard guard(*this);
    guard.useList(graphics);
    if (zoom_ != 1 || CanvasServices::shared().bitDepth() != 0)
        guard.renderAtActualSize();
    const NSRect box = getBestBBoxOfArray(glist_);
    const double scale = exportScale(box);
    // Scaled down, the sides are rounded down so that the image stays within the cap.
    auto side = [scale](float points) {
        // At full scale 100.2 points become 101 pixels, so no edge is cut off. At scale 0.5 they
        // become 50. The result is never less than 1.
        const double pixels = points * scale;
        return std::max(1, int(scale < 1 ? std::floor(pixels) : std::ceil(pixels)));
    };
    const QSize size(side(box.size.width), side(box.size.height));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    const bool alpha = CanvasServices::shared().wantsAlpha();
    Graphic::prepareCache(image, alpha);
    {
        // The context and its focus end with this block, so drawing is finished before the image
        // is encoded.
        RasterDrawContext context(image, RasterDrawContext::imageBaseMatrix(image, scale));
        DrawContext::Focus focus(context);
        // Moves the corner of the box to the image's origin, since the graphics keep their page
        // coordinates.
        context.translate(-box.origin.x, -box.origin.y);
        drawWithoutKnobs(glist_);
    }
    // Without alpha the image is turned into an opaque format, so the file carries no
    // transparency.
    return encodedImage(alpha ? image : image.convertToFormat(QImage::Format_RGB32), format);
}

QByteArray GraphicView::dataForTIFF()
{
    return renderImage(glist_, "tiff");
}

QByteArray GraphicView::dataForTIFFUsingList(const GraphicList& graphics)
{
    return renderImage(graphics, "tiff");
}

QByteArray GraphicView::dataForPNGUsingList(const GraphicList& graphics)
{
    return renderImage(graphics, "png");
}

QByteArray GraphicView::copySelectionAsPS()
{
    return slist_.isEmpty() ? QByteArray() : dataForPSUsingList(slist_);
}

QByteArray GraphicView::copySelectionAsTIFF()
{
    return slist_.isEmpty() ? QByteArray() : dataForTIFFUsingList(slist_);
}

bool GraphicView::copyEPSToPasteboard(Pasteboard* pasteboard)
{
    pasteboard->declareTypes({NSPostScriptPboardType}, nullptr);
    // With nothing selected the whole page is rendered. The data is written at once, as no owner
    // was declared to supply it later.
    return pasteboard->setData(slist_.isEmpty() ? dataForPS() : copySelectionAsPS(), NSPostScriptPboardType);
}

bool GraphicView::copyTIFFToPasteboard(Pasteboard* pasteboard)
{
    pasteboard->declareTypes({NSTIFFPboardType}, nullptr);
    return pasteboard->setData(slist_.isEmpty() ? dataForTIFF() : copySelectionAsTIFF(), NSTIFFPboardType);
}

bool GraphicView::writeEPSOrTIFFToFile(const QString& path, bool isTiff, bool justSelection)
{
    // Asking for the selection when there is none writes the whole page.
    const GraphicList& graphics = justSelection && !slist_.isEmpty() ? slist_ : glist_;
    if (graphics.isEmpty())
        return false;
    const QByteArray data = isTiff ? dataForTIFFUsingList(graphics) : dataForPSUsingList(graphics);
    // An empty rendering stops here, before the file at that path is touched.
    return !data.isEmpty() && AtomicFile::write(path, data);
}

void GraphicView::setZoomForPrinting(float zoom)
{
    const float oldZoom = zoom_;
    zoom_ = zoom;
    // The graphics receive both the new and the old zoom. Nothing here goes back to the old one,
    // so a caller that wants it must call again.
    for (auto it = glist_.crbegin(); it != glist_.crend(); ++it)
        (*it)->zoomGraphicTo(&zoom, &oldZoom);
}

// ---- Text export

GraphicView::GraphicList GraphicView::textGraphicsInReadingOrder() const
{
    return ReadingOrder::textGraphics(glist_);
}

QByteArray GraphicView::appendRTFToData() const
{
    RichText text;
    // The order comes from ReadingOrder, not from the stacking of the page. Entries that are not
    // TextGraphic objects are skipped.
    for (const Ref<Graphic>& graphic : textGraphicsInReadingOrder())
        if (auto* textGraphic = dynamic_cast<TextGraphic*>(graphic.get()))
            textGraphic->writeRTFToText(text);
    return text.RTF();
}

QByteArray GraphicView::appendASCIIToData() const
{
    QByteArray data;
    for (const Ref<Graphic>& graphic : textGraphicsInReadingOrder())
        if (auto* textGraphic = dynamic_cast<TextGraphic*>(graphic.get()))
            textGraphic->writeASCIIToData(data);
    return data;
}

// ---- Services

bool GraphicView::validRequestorForSendType(const QString& sendType, const QString& returnType) const
{
    // An empty type means that the service does not use that direction, which counts as
    // acceptable. Sending also needs a selection, and a request with both types empty is refused.
    const bool sendable = sendType.isEmpty()
        || ((sendType == NSPostScriptPboardType || sendType == NSTIFFPboardType || sendType == GraphicListPboardType)
            && !slist_.isEmpty());
    const bool returnable = returnType.isEmpty() || returnType == GraphicListPboardType
        || IncludesType(ImagePasting::shared().readableTypes, returnType) || !TextPasteType({returnType}).isEmpty();
    return sendable && returnable && !(sendType.isEmpty() && returnType.isEmpty());
}

bool GraphicView::writeSelectionToPasteboard(Pasteboard* pasteboard, const QStringList& types)
{
    const bool offered = IncludesType(types, NSPostScriptPboardType) || IncludesType(types, NSTIFFPboardType)
        || IncludesType(types, GraphicListPboardType);
    // The requested types limit which images are promised.
    if (!offered || !copyToPasteboard(pasteboard, &types))
        return false;
    // Tells readSelectionFromPasteboard() that the coming answer replaces the selection instead of
    // being added to the page.
    flags_.serviceActsOnSelection = true;
    return true;
}

// The answer is decoded and checked before anything is deleted, so a failed service leaves the
// selection in place.
bool GraphicView::readSelectionFromPasteboard(Pasteboard* pasteboard)
{
    if (!pasteboard || DrawPasteType(pasteboard->types()).isEmpty())
        return false;
    if (pasteboardOffersList(pasteboard) && pastedList(pasteboard).isEmpty())
        return false;
    // One enclosing change takes in both the deletion and the paste, so a single undo brings the
    // old selection back.
    ChangeScope change(makeRef<MultipleChange>(Change::localizedOperationName(QStringLiteral("Service Call"))), this);
    NSPoint point;
    if (flags_.serviceActsOnSelection) {
        // The centre is measured before the deletion, while there is still a selection to measure.
        // Foreign data is placed there.
        if (!slist_.isEmpty())
            point = centreOf(getBBoxOfArray(slist_));
        deleteSelection(this);
        // Cleared after use, so that a later answer does not delete a selection that was never
        // sent.
        flags_.serviceActsOnSelection = false;
    }
    pasteFromPasteboard(pasteboard, point);
    recacheSelection();
    flushWindow();
    return true;
}
