/*
 * Writes a page's fields to an archive and reads them back from each layout its version number can
 * select. Decoding takes the view part first, then the current layout from version 400 on or an
 * older one below that, and both ways end in finishReadingPage, which replaces an unusable zoom or
 * grid spacing and settles the graphics and layers. The fields are read by position, so each
 * reader must ask for them in the order and with the types they were written. The pattern library
 * is reached through hooks that may be unset; the rest of the page is then still written and read.
 */
#include "canvas/page/PageArchive.h"
#include "canvas/page/PageArchiveHooks.h"
#include "canvas/page/PageGrid.h"
#include "canvas/page/PageParts.h"
#include "canvas/PatternServices.h"
#include "canvas/page/ZoomRange.h"
#include "graphics/groups/Group.h"
#include "graphics/Layer.h"
#include "graphics/SwapBits.h"
#include "platform/appkit/views/ViewArchive.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Dictionary.h"
#include "platform/foundation/ListConversion.h"
#include "platform/foundation/String.h"
#include "platform/foundation/Unarchiver.h"
#include <cmath>

namespace {

// A null title becomes a null object and is read back as a null string; an empty title that is not
// null is still stored as a string.
Ref<String> titleObject(const QString& text)
{
    return text.isNull() ? Ref<String>() : makeRef<String>(text);
}

// The values a new page starts with stand in for the ones older pages did not store.
constexpr float DefaultPageZoom = 1;
constexpr float DefaultGridSpacing = 10;

// NaN and infinity fall back just as zero and negative values do: with a fallback of 1, both -2
// and NaN give 1, while 0.5 stays 0.5.
float positiveOr(float value, float fallback)
{
    return std::isfinite(value) && value > 0 ? value : fallback;
}

}

int PageArchive::storedPageVersion(Unarchiver& coder)
{
    const int version = coder.versionForClassName(QStringLiteral("GraphicView"));
    if (version < 0)
        coder.raiseDamaged(QStringLiteral("the archive holds no version of GraphicView"));
    return version;
}

float PageArchive::usableGridSpacing(float spacing)
{
    return positiveOr(spacing, DefaultGridSpacing);
}

// Bits 3 to 10 are passed over here because they are no flags: readOldPageFields takes the grid
// spacing from them for versions 3 to 299. A word of 0x1801 has bits 0, 11 and 12 set, so it turns
// on groupInSlist, showGrid and locked and turns the other four off.
void PageArchive::setGViewFlagsWord(std::uint16_t word)
{
    auto bit = [word](int b) { return bool((word >> b) & 1u); };
    PageFlags& flags = page_.state().flags;
    flags.groupInSlist = bit(0);
    flags.cacheing = bit(1);
    flags.suspendLinkUpdate = bit(2);
    flags.showGrid = bit(11);
    flags.locked = bit(12);
    flags.gridDisabled = bit(13);
    flags.readAnotherFlag = bit(14);
}

// ---- Writing

void PageArchive::encode(const GraphicView& page, Archiver& coder)
{
    ViewArchive::encodeViewPart(coder, page);
    QList<Ref<Object>> patterns;
    if (PageArchiveHooks::shared().patternsNamed)
        patterns = PageArchiveHooks::shared().patternsNamed(PatternServices::patternNamesOf(page.state().glist));
    // The reader takes these in two steps, the two floats and then the list, so that
    // readGraphicList can skip single graphics that fail.
    coder.encodeValues("ff@", page.state().zoom, page.state().gridSpacing, arrayOf(page.state().glist));
    page.writeGViewFlags(coder);
    coder.encodeObject(page.state().gridColor);
    // The array is written even when it is empty or no hook is set, since the reader expects an
    // object at this place.
    coder.encodeValues("@", makeRef<MutableArray>(patterns));
    page.writeThemOtherFlags(coder);
    // The edit view is made anew by every page; it is not stored.
    coder.encodeObject(static_cast<const Object*>(nullptr));
    // Only versions from 410 on are read with these two, so they must stay the last fields of the
    // page.
    coder.encodeValues("@@", titleObject(page.state().pageTitle), page.state().ivarDictionary);
}

void PageArchive::writeGViewFlags(const GraphicView& page, Archiver& coder)
{
    const PageFlags& flags = page.state().flags;
    coder.encodeValues("CCCCCCC", flags.groupInSlist, flags.cacheing, flags.suspendLinkUpdate, flags.showGrid,
                       flags.locked, flags.gridDisabled, flags.readAnotherFlag);
}

void PageArchive::writeThemOtherFlags(const GraphicView& page, Archiver& coder)
{
    // The second byte tells the reader whether a layer list follows, so it must agree with the
    // condition below.
    coder.encodeValues("CC", page.state().flags.hasGuides, page.state().flags.hasLayers);
    if (page.state().flags.hasLayers)
        coder.encodeValues("@", arrayOf(page.state().layerList));
}

// ---- Reading

void PageArchive::readGViewFlags(Unarchiver& coder)
{
    std::uint8_t f[7] = {};
    coder.decodeValues("CCCCCCC", &f[0], &f[1], &f[2], &f[3], &f[4], &f[5], &f[6]);
    PageFlags& flags = page_.state().flags;
    // Only the lowest bit of each byte counts: a stored 3 reads as set, a stored 2 as clear.
    flags.groupInSlist = f[0] & 1;
    flags.cacheing = f[1] & 1;
    flags.suspendLinkUpdate = f[2] & 1;
    flags.showGrid = f[3] & 1;
    flags.locked = f[4] & 1;
    flags.gridDisabled = f[5] & 1;
    flags.readAnotherFlag = f[6] & 1;
}

void PageArchive::readThemOtherFlags(Unarchiver& coder)
{
    std::uint8_t guides = 0, layers = 0;
    coder.decodeValues("CC", &guides, &layers);
    page_.state().flags.hasGuides = guides & 1;
    page_.state().flags.hasLayers = layers & 1;
    // Layers the page held before the read must not survive when the archive has none.
    page_.state().layerList.clear();
    if (page_.state().flags.hasLayers) {
        Ref<Object> list;
        coder.decodeValues("@", &list);
        page_.state().layerList = typedElementsOfList<Layer>(list, "layer list");
    } else {
        page_.state().nextLayerNumber = 0;
    }
}

void PageArchive::decode(Unarchiver& coder)
{
    // The frame is the page size at the page's zoom.
    ViewArchive::decodeViewPart(coder, page_, ZoomRange::Maximum);
    const int version = storedPageVersion(coder);
    if (version >= 400)
        readPageFields(coder, version);
    else
        readOldPageFields(coder, version);
    finishReadingPage();
}

// Mirrors encode field by field. The patterns are read in their place in the middle but handed
// over only at the end, when the other fields are in the page.
void PageArchive::readPageFields(Unarchiver& coder, int version)
{
    Ref<Object> patterns;
    coder.decodeValues("ff", &page_.state().zoom, &page_.state().gridSpacing);
    const Ref<Object> graphics = readGraphicList(coder);
    page_.state().glist = typedElementsOfList<Graphic>(graphics, "graphic list");
    page_.readGViewFlags(coder);
    PageGrid::storeGridColor(page_, coder.decodeObjectOfClass<Color>());
    coder.decodeValues("@", &patterns);
    page_.readThemOtherFlags(coder);
    readEditView(coder);
    // Versions 400 to 409 end before the title and dictionary, so both are emptied first and stay
    // so for those pages.
    page_.state().pageTitle = QString();
    page_.state().ivarDictionary = {};
    if (version >= 410) {
        Ref<String> title;
        Ref<Dictionary> dictionary;
        coder.decodeValues("@@", &title, &dictionary);
        if (title)
            page_.state().pageTitle = title->string();
        page_.state().ivarDictionary = dictionary;
    }
    handOverPatterns(patterns);
}

// Versions below 3 store the graphics, the flag word and a gray; versions 3 to 299 a flag word
// that also holds the spacing; versions 300 to 399 the zoom and spacing as floats and the flags as
// bytes. A field that a version lacks keeps the default set at the top.
void PageArchive::readOldPageFields(Unarchiver& coder, int version)
{
    Ref<Object> graphics;
    page_.state().zoom = DefaultPageZoom;
    page_.state().gridSpacing = DefaultGridSpacing;
    if (version < 3) {
        std::uint16_t word = 0;
        float gray = 0;
        graphics = readGraphicList(coder);
        coder.decodeValues("sf", &word, &gray);
        setGViewFlagsWord(word);
        page_.state().gridColor = Color::calibratedWhite(gray, 1);
    } else {
        // Only these two versions store a zoom ahead of the graphics; the others below 300 keep
        // the default of 1.
        if (version == 4 || version == 5)
            coder.decodeValues("f", &page_.state().zoom);
        if (version < 300) {
            std::uint16_t word = 0;
            graphics = readGraphicList(coder);
            coder.decodeValues("s", &word);
            const std::uint16_t swapped = VDSwapShortBitFields(word);
            setGViewFlagsWord(swapped);
            // The spacing is the eight bits above the three lowest flags. A swapped word of 0x0850
            // is 2128; shifted right by 3 it is 266, and its low eight bits give a spacing of 10,
            // while bit 11 turns showGrid on.
            page_.state().gridSpacing = float((swapped >> 3) & 255);
        } else {
            coder.decodeValues("ff", &page_.state().zoom, &page_.state().gridSpacing);
            graphics = readGraphicList(coder);
            page_.readGViewFlags(coder);
        }
        // The hook must get a finite, positive zoom. The limits of ZoomRange are applied only
        // later, in finishReadingPage.
        page_.state().zoom = positiveOr(page_.state().zoom, DefaultPageZoom);
        if (PageArchiveHooks::shared().setLoadZoom)
            PageArchiveHooks::shared().setLoadZoom(page_.state().zoom);
        PageGrid::storeGridColor(page_, Graphic::decodeNXColor(coder));
    }
    page_.state().glist = typedElementsOfList<Graphic>(graphics, "graphic list");
    // Cleared before the patterns are read, because versions up to 4 store neither flag and
    // versions 5 to 299 set only hasGuides.
    page_.state().flags.hasGuides = page_.state().flags.hasLayers = false;
    page_.state().layerList.clear();
    if (version > 4)
        readOldPatternsAndFlags(coder, version);
    if (version > 0)
        readEditView(coder);
    page_.state().pageTitle = QString();
    page_.state().ivarDictionary = {};
}

// A graphic that does not read (past the geometry bound, of a class this program lacks, damaged inside)
// is left out and the rest of the page reads; the unarchiver keeps why, for the document to tell.
Ref<Object> PageArchive::readGraphicList(Unarchiver& coder)
{
    return coder.decodeCollectionSkippingUnreadable(nullptr);
}

void PageArchive::readOldPatternsAndFlags(Unarchiver& coder, int version)
{
    Ref<Object> patterns;
    if (version < 300) {
        std::uint32_t gv3 = 0;
        coder.decodeValues("@i", &patterns, &gv3);
        // Such pages store no layer list, whatever the flag says.
        page_.state().flags.hasGuides = gv3 & 1;
    } else {
        coder.decodeValues("@", &patterns);
        page_.readThemOtherFlags(coder);
    }
    handOverPatterns(patterns);
}

void PageArchive::readEditView(Unarchiver& coder)
{
    // The view is decoded even if it is then passed over, because it takes up a place in the
    // archive that the next field follows.
    Ref<View> edit = coder.decodeObjectOfClass<View>();
    if (!edit || edit.get() == page_.state().editView.get())
        return;
    // The page, or a view around it, as its own edit view would hold the page in a cycle.
    for (const View* v = &page_; v; v = v->superview())
        if (v == edit.get())
            coder.raiseDamaged(QStringLiteral("a page's edit view is the page itself"));
    // The earlier product stored a plain view there; the page makes its own.
    if (edit->isa() == &View::staticClass())
        return;
    if (page_.state().editView)
        page_.state().editView->removeFromSuperview();
    page_.state().editView = edit;
    // A view that was read with a superview stays where it is; only a loose one is put into the
    // page.
    if (!edit->superview())
        page_.addSubview(edit);
}

void PageArchive::handOverPatterns(const Ref<Object>& patterns)
{
    QList<Ref<Object>> list = typedElementsOfList<Object>(patterns, "pattern list");
    if (PageArchiveHooks::shared().checkAndLoadPatterns && !list.isEmpty())
        PageArchiveHooks::shared().checkAndLoadPatterns(list);
}

// The last step for every version. The zoom is settled first because the frame depends on it, and
// the graphics are put in order before the selection is gathered from them.
void PageArchive::finishReadingPage()
{
    const float stored = page_.state().zoom;
    page_.state().zoom = ZoomRange::valid(page_.state().zoom).value_or(DefaultPageZoom);
    // A zoom that had to be replaced no longer matches the frame that was read with it. A stored
    // NaN also gets here, since it compares unequal to everything.
    if (page_.state().zoom != stored)
        fitFrameToZoom();
    if (!PageGrid::isUsableGridSpacing(page_, page_.state().gridSpacing))
        page_.state().gridSpacing = DefaultGridSpacing;
    GraphicView::GraphicList& graphics = page_.state().glist;
    // Comes before the layer step so that layers are sorted out for the list as it stands after
    // any replacement.
    Group::replaceEachWithImage(graphics);
    page_.state().slist.reserve(graphics.size());
    page_.parts().layers.moveStrayGraphicsToLayerZero(graphics);
    page_.getSelection();
    page_.blastOutDefs();
    // The cache is made when the page is first drawn.
    page_.dropCacheImage();
}

// The frame is the page size times the zoom, in whole points; the page size stays.
void PageArchive::fitFrameToZoom()
{
    // Read before the frame changes and set again after it, so the page size survives the resize.
    // Bounds of 600 by 800 at zoom 1.5 give a frame of 900 by 1200.
    const NSRect page = page_.bounds();
    const NSRect frame = page_.frame();
    const double zoom = page_.state().zoom;
    page_.View::setFrame(NSMakeRect(frame.origin.x, frame.origin.y, float(std::rint(page.size.width * zoom)),
                                    float(std::rint(page.size.height * zoom))));
    page_.View::setBounds(page);
}
