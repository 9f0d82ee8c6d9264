// The page archive: the view part, the GraphicView part and the GraphicViewVorlanDesign part of a page
// inside a document, every older layout included.
#include "canvas/GraphicView.h"
#include "canvas/GraphicViewGravix.h"
#include "canvas/GraphicViewVorlanDesign.h"
#include "graphics/BackgroundImage.h"
#include "graphics/Guide.h"
#include "graphics/Layer.h"
#include "graphics/SwapBits.h"
#include "platform/appkit/ViewArchive.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/ArchiveCString.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Dictionary.h"
#include "platform/foundation/ListConversion.h"
#include "platform/foundation/MutableArray.h"
#include "platform/foundation/String.h"
#include "platform/foundation/Unarchiver.h"
#include <algorithm>
#include <cmath>

// Writes a page as a positional stream of typed values and reads it back, choosing the layout by
// the version stored for GraphicView. A reader must take values in the order and with the types
// the writer used, as one skipped value shifts all that follow. The base page goes first, and the
// drawing page continues where it stopped, guided by flags the base part has just carried:
// readAnotherFlag and hasGuides. Once the base fields are in, a shared finishing step repairs zoom
// and spacing, replaces or drops graphics and rebuilds the selection, before the drawing page's
// own part is read.
QUILLO_ARCHIVABLE(GraphicView, GraphicView::ClassVersion)
QUILLO_ARCHIVABLE(GraphicViewVorlanDesign, 0)
QUILLO_ARCHIVABLE(GraphicViewGravix, 0)

namespace {

// The hooks live in a function-local static, built at first use, so they can be set during
// start-up whatever the order of other static objects. All pages share them, and each hook is
// tested before it is called, since it may be unset.
GraphicView::ArchiveHooks& hooks()
{
    static GraphicView::ArchiveHooks archiveHooks;
    return archiveHooks;
}

template <class T>
Ref<MutableArray> arrayOf(const QList<Ref<T>>& objects)
{
    // An empty list gives an empty array rather than null, so the reader still finds a list at
    // that place.
    QList<Ref<Object>> elements;
    elements.reserve(objects.size());
    for (const Ref<T>& object : objects)
        elements.append(Ref<Object>(object.get()));
    return makeRef<MutableArray>(std::move(elements));
}

Ref<String> stringObject(const QString& text)
{
    // A null title and an empty one stay distinct: null is stored as a null object, which
    // readPageFields turns back into a null QString.
    return text.isNull() ? Ref<String>() : makeRef<String>(text);
}

int storedPageVersion(Unarchiver& coder)
{
    // The drawing page asks for this same number, its own class being registered with version 0. A
    // change to either part's layout therefore has to raise GraphicView's version.
    const int version = coder.versionForClassName(QStringLiteral("GraphicView"));
    if (version < 0)
        coder.raiseDamaged(QStringLiteral("the archive holds no version of GraphicView"));
    return version;
}

// The values a new page starts with stand in for the ones older pages did not store.
constexpr float DefaultZoom = 1;
constexpr float DefaultGridSpacing = 10;

float usable(float value, float fallback)
{
    // Zero, negative numbers, NaN and infinity all give the fallback; infinity would pass the
    // comparison alone, hence isfinite.
    return std::isfinite(value) && value > 0 ? value : fallback;
}

// A page larger than this many cache pixels is drawn without its offscreen cache.

}

void GraphicView::setArchiveHooks(ArchiveHooks archiveHooks)
{
    // The whole set is replaced, so a hook left empty in the new set is switched off.
    hooks() = std::move(archiveHooks);
}

const GraphicView::ArchiveHooks& GraphicView::archiveHooks() { return hooks(); }

// ---- Fields the archive carries

void GraphicView::storeGridSpacing(float spacing)
{
    gridSpacing_ = usable(spacing, DefaultGridSpacing);
}

void GraphicView::storeGridColor(Ref<Color> color)
{
    // Null keeps the present colour, so an archive without a grid colour does not leave the page
    // with none.
    if (color)
        gridColor_ = std::move(color);
}

void GraphicView::setLayerList(const QList<Ref<Layer>>& layers)
{
    layerList_ = layers;
    // Set even for an empty list; writeThemOtherFlags then writes an empty array after the flag,
    // and the reader expects it.
    flags_.hasLayers = true;
}

void GraphicView::setPageIvarDictionary(Ref<Dictionary> dictionary)
{
    ivarDictionary_ = std::move(dictionary);
}

// The 16-bit flag word of older pages, bit 0 first.
void GraphicView::setGViewFlagsWord(std::uint16_t word)
{
    // Bits 3 to 10 are passed over here because they are no flags: readOldPageFields takes the
    // grid spacing of versions 3 to 299 from them.
    auto bit = [word](int b) { return bool((word >> b) & 1u); };
    flags_.groupInSlist = bit(0);
    flags_.cacheing = bit(1);
    flags_.suspendLinkUpdate = bit(2);
    flags_.showGrid = bit(11);
    flags_.locked = bit(12);
    flags_.gridDisabled = bit(13);
    flags_.readAnotherFlag = bit(14);
}

// ---- Writing

void GraphicView::encodeWithCoder(Archiver& coder) const
{
    ViewArchive::encodeViewPart(coder, *this);
    QList<Ref<Object>> patterns;
    // Without the hook an empty pattern array is still written, which keeps the later fields in
    // place.
    if (hooks().patternsNamed)
        patterns = hooks().patternsNamed(patternNamesOf(glist_));
    coder.encodeValues("ff@", zoom_, gridSpacing_, arrayOf(glist_));
    writeGViewFlags(coder);
    coder.encodeObject(gridColor_);
    coder.encodeValues("@", makeRef<MutableArray>(patterns));
    writeThemOtherFlags(coder);
    // The edit view is made anew by every page; it is not stored.
    coder.encodeObject(static_cast<const Object*>(nullptr));
    // These two come last, and readPageFields asks for them only from version 410 on.
    coder.encodeValues("@@", stringObject(pageTitle_), ivarDictionary_);
}

void GraphicView::writeGViewFlags(Archiver& coder) const
{
    coder.encodeValues("CCCCCCC", flags_.groupInSlist, flags_.cacheing, flags_.suspendLinkUpdate, flags_.showGrid,
                       flags_.locked, flags_.gridDisabled, flags_.readAnotherFlag);
}

void GraphicView::writeThemOtherFlags(Archiver& coder) const
{
    // Only the layer list follows here. The guides flag announces a list that the drawing page
    // writes later, in its own part.
    coder.encodeValues("CC", flags_.hasGuides, flags_.hasLayers);
    if (flags_.hasLayers)
        coder.encodeValues("@", arrayOf(layerList_));
}

// ---- Reading

void GraphicView::readGViewFlags(Unarchiver& coder)
{
    // Only the lowest bit of each byte counts, so a stored 2 reads as off. The order must match
    // writeGViewFlags.
    std::uint8_t f[7] = {};
    coder.decodeValues("CCCCCCC", &f[0], &f[1], &f[2], &f[3], &f[4], &f[5], &f[6]);
    flags_.groupInSlist = f[0] & 1;
    flags_.cacheing = f[1] & 1;
    flags_.suspendLinkUpdate = f[2] & 1;
    flags_.showGrid = f[3] & 1;
    flags_.locked = f[4] & 1;
    flags_.gridDisabled = f[5] & 1;
    flags_.readAnotherFlag = f[6] & 1;
}

void GraphicView::readThemOtherFlags(Unarchiver& coder)
{
    std::uint8_t guides = 0, layers = 0;
    coder.decodeValues("CC", &guides, &layers);
    flags_.hasGuides = guides & 1;
    flags_.hasLayers = layers & 1;
    layerList_.clear();
    if (flags_.hasLayers) {
        Ref<Object> list;
        coder.decodeValues("@", &list);
        layerList_ = typedElementsOfList<Layer>(list, "layer list");
    } else {
        // Without layers the numbering starts again at 0; for a drawing page readGVVDFlags may
        // later put the stored number in its place.
        nextLayerNumber_ = 0;
    }
}

void GraphicView::initWithCoder(Unarchiver& coder)
{
    // The frame is the page size at the page's zoom.
    ViewArchive::decodeViewPart(coder, *this, MaximumZoom);
    // The version selects the layout: 400 and above take the present one, anything lower goes to
    // the older readers. Both must have read every base field before finishReadingPage works on
    // the zoom and the graphic list together.
    const int version = storedPageVersion(coder);
    if (version >= 400)
        readPageFields(coder, version);
    else
        readOldPageFields(coder, version);
    finishReadingPage();
}

void GraphicView::readPageFields(Unarchiver& coder, int version)
{
    Ref<Object> graphics, patterns;
    coder.decodeValues("ff@", &zoom_, &gridSpacing_, &graphics);
    glist_ = typedElementsOfList<Graphic>(graphics, "graphic list");
    readGViewFlags(coder);
    storeGridColor(coder.decodeObjectOfClass<Color>());
    coder.decodeValues("@", &patterns);
    readThemOtherFlags(coder);
    readEditView(coder);
    // Cleared first, so that a page of version 400 to 409, which stores neither, does not keep
    // values it held before reading.
    pageTitle_ = QString();
    ivarDictionary_ = {};
    if (version >= 410) {
        Ref<String> title;
        Ref<Dictionary> dictionary;
        coder.decodeValues("@@", &title, &dictionary);
        if (title)
            pageTitle_ = title->string();
        ivarDictionary_ = dictionary;
    }
    // Patterns sit in the middle of the stream but are handed over only when the base fields have
    // all been read.
    handOverPatterns(patterns);
}

void GraphicView::readOldPageFields(Unarchiver& coder, int version)
{
    Ref<Object> graphics;
    // These stay in force where a layout stores no value: versions below 3 have neither zoom nor
    // spacing, and versions 3 and 6 to 299 have no zoom.
    zoom_ = DefaultZoom;
    gridSpacing_ = DefaultGridSpacing;
    // Three layouts meet here: below 3 a plain flag word and a gray level, from 3 to 299 a swapped
    // flag word that also holds the spacing, and from 300 to 399 separate values and flag bytes as
    // in newer pages.
    if (version < 3) {
        std::uint16_t word = 0;
        float gray = 0;
        coder.decodeValues("@sf", &graphics, &word, &gray);
        setGViewFlagsWord(word);
        gridColor_ = Color::calibratedWhite(gray, 1);
    } else {
        // Only these two versions put the zoom on its own ahead of the graphic list; reading it
        // for another version would shift the stream.
        if (version == 4 || version == 5)
            coder.decodeValues("f", &zoom_);
        if (version < 300) {
            std::uint16_t word = 0;
            coder.decodeValues("@s", &graphics, &word);
            const std::uint16_t swapped = VDSwapShortBitFields(word);
            setGViewFlagsWord(swapped);
            // Eight bits from bit 3 hold the spacing. A swapped word of 0x0850 gives 0x10A after
            // the shift and 10 after the mask, while its bit 11 turns the grid on. A spacing of 0
            // becomes the default in finishReadingPage.
            gridSpacing_ = float((swapped >> 3) & 255);
        } else {
            coder.decodeValues("ff@", &zoom_, &gridSpacing_, &graphics);
            readGViewFlags(coder);
        }
        // The zoom is made usable before the hook sees it, so the hook gets a positive, finite
        // number.
        zoom_ = usable(zoom_, DefaultZoom);
        if (hooks().setLoadZoom)
            hooks().setLoadZoom(zoom_);
        storeGridColor(Graphic::decodeNXColor(coder));
    }
    glist_ = typedElementsOfList<Graphic>(graphics, "graphic list");
    // Cleared before the optional part, because pages up to version 4 store neither flag and would
    // otherwise keep the old ones. hasGuides also decides whether the drawing page looks for a
    // guide list.
    flags_.hasGuides = flags_.hasLayers = false;
    layerList_.clear();
    if (version > 4)
        readOldPatternsAndFlags(coder, version);
    // Version 0 stores no edit view, so nothing may be read for it.
    if (version > 0)
        readEditView(coder);
    pageTitle_ = QString();
    ivarDictionary_ = {};
}

void GraphicView::readOldPatternsAndFlags(Unarchiver& coder, int version)
{
    Ref<Object> patterns;
    if (version < 300) {
        // Only bit 0 of this 32-bit word is used, but the whole word must be read to reach the
        // edit view behind it.
        std::uint32_t gv3 = 0;
        coder.decodeValues("@i", &patterns, &gv3);
        // Such pages store no layer list, whatever the flag says.
        flags_.hasGuides = gv3 & 1;
    } else {
        coder.decodeValues("@", &patterns);
        readThemOtherFlags(coder);
    }
    handOverPatterns(patterns);
}

void GraphicView::readEditView(Unarchiver& coder)
{
    Ref<View> edit = coder.decodeObjectOfClass<View>();
    // Null is what encodeWithCoder writes, so for such pages the present edit view simply stays.
    if (!edit || edit.get() == editView_.get())
        return;
    // The page, or a view around it, as its own edit view would hold the page in a cycle.
    for (const View* v = this; v; v = v->superview())
        if (v == edit.get())
            coder.raiseDamaged(QStringLiteral("a page's edit view is the page itself"));
    // The earlier product stored a plain view there; the page makes its own.
    if (edit->isa() == &View::staticClass())
        return;
    // The former edit view leaves the page before the new one takes its place, or both would
    // remain subviews.
    if (editView_)
        editView_->removeFromSuperview();
    editView_ = edit;
    // A view that already has a superview stays where it is, and is not added a second time.
    if (!edit->superview())
        addSubview(edit);
}

void GraphicView::handOverPatterns(const Ref<Object>& patterns)
{
    QList<Ref<Object>> list = typedElementsOfList<Object>(patterns, "pattern list");
    if (hooks().checkAndLoadPatterns && !list.isEmpty())
        hooks().checkAndLoadPatterns(list);
}

void GraphicView::finishReadingPage()
{
    // A replaced zoom no longer matches the stored frame, which is the page size times the zoom. A
    // stored NaN compares unequal to everything, so it leads to a refit too.
    const float stored = zoom_;
    zoom_ = validZoom(zoom_).value_or(DefaultZoom);
    if (zoom_ != stored)
        fitFrameToZoom();
    gridSpacing_ = usable(gridSpacing_, DefaultGridSpacing);
    // Walking from the end keeps the indexes still to visit valid when removeAt closes a gap. A
    // null replacement drops the graphic, the same object keeps it, and another takes its place in
    // the order.
    for (int i = int(glist_.size()) - 1; i >= 0; --i) {
        Ref<Graphic> graphic = glist_[i];
        Ref<Graphic> replacement = graphic->replaceWithImage();
        if (!replacement)
            glist_.removeAt(i);
        else if (replacement.get() != graphic.get())
            glist_[i] = replacement;
    }
    slist_.reserve(glist_.size());
    // Layers and selection are dealt with after the replacements, so neither step meets a graphic
    // that has just been dropped.
    moveStrayGraphicsToLayerZero(glist_);
    getSelection();
    blastOutDefs();
    // The cache is made when the page is first drawn.
    dropCacheImage();
}

// The frame is the page size times the zoom, in whole points; the page size stays.
void GraphicView::fitFrameToZoom()
{
    // The bounds are saved first and set again after the frame, so resizing leaves the page size
    // alone. A page 595 wide at zoom 0.75 gets a frame of 446, rounded from 446.25.
    const NSRect page = bounds();
    View::setFrame(NSMakeRect(frame().origin.x, frame().origin.y, float(std::rint(page.size.width * double(zoom_))),
                              float(std::rint(page.size.height * double(zoom_)))));
    View::setBounds(page);
}

// ---- The drawing page's part

void GraphicViewVorlanDesign::setBgColor(Ref<Color> color)
{
    // Null and an equal colour are ignored, which also spares a full redraw.
    if (!color || color->isEqual(bgColor_.get()))
        return;
    bgColor_ = std::move(color);
    cacheAndFlush(bounds());
}

void GraphicViewVorlanDesign::setGuideList(const QList<Ref<Guide>>& guides)
{
    // The hasGuides flag is not touched here; encodeWithCoder derives it from the list when the
    // page is written.
    guideList_ = guides;
}

// gvvdFlags of older pages: ten unused bits, then useBgColor, displayDisabled, tooBigToCache, two bits
// of units.
void GraphicViewVorlanDesign::setGVVDFlagsWord(std::uint16_t word)
{
    // A word of 0x3400 has bits 10, 12 and 13 set: background colour on, too big to cache, units
    // 1.
    useBgColor_ = (word >> 10) & 1;
    // Display is disabled only while the program batches redraws; a stored flag would blank the page
    // for good, as nothing enables it again.
    displayDisabled_ = false;
    tooBigToCache_ = (word >> 12) & 1;
    units_ = (word >> 13) & 3;
}

void GraphicViewVorlanDesign::encodeWithCoder(Archiver& coder) const
{
    auto* self = const_cast<GraphicViewVorlanDesign*>(this);
    // Both flags must be right before the base part is written, because it stores them. The first
    // tells the reader that drawing page flags follow, the second that a guide list does.
    self->flags_.readAnotherFlag = true;
    self->flags_.hasGuides = !guideList_.isEmpty();
    GraphicView::encodeWithCoder(coder);
    // White is not stored: the flag stays off and initWithCoder falls back to white.
    self->useBgColor_ = !bgColor_->isEqual(Color::white().get());
    writeGVVDFlags(coder);
    if (useBgColor_)
        coder.encodeObject(bgColor_);
    if (flags_.hasGuides)
        coder.encodeValues("@", arrayOf(guideList_));
    coder.encodeValues("@", pageHtmlRecord_);
}

void GraphicViewVorlanDesign::writeGVVDFlags(Archiver& coder) const
{
    // The fourth value is a constant 0 that readGVVDFlags reads and drops; it holds its place in
    // the layout.
    coder.encodeValues("CCIICCCI", hasImage_, imageVisible_, std::uint32_t(nextLayerNumber_), std::uint32_t(0),
                       useBgColor_, displayDisabled_, tooBigToCache_, std::uint32_t(units_));
    if (hasImage_)
        coder.encodeValues("@", templateImage_);
}

void GraphicViewVorlanDesign::initWithCoder(Unarchiver& coder)
{
    GraphicView::initWithCoder(coder);
    const int version = storedPageVersion(coder);
    // A page without the extra flags skips the next block, so the background colour has to be off
    // beforehand or a colour would be read that was never written.
    useBgColor_ = false;
    if (flags_.readAnotherFlag) {
        if (version < 300) {
            std::uint16_t word = 0;
            coder.decodeValues("s", &word);
            setGVVDFlagsWord(VDSwapShortBitFields(word));
        } else {
            readGVVDFlags(coder, version);
        }
    }
    Ref<Color> background;
    if (useBgColor_)
        background = version >= 400 ? coder.decodeObjectOfClass<Color>() : Graphic::decodeNXColor(coder);
    bgColor_ = background ? background : Color::white();
    guideList_.clear();
    if (flags_.hasGuides) {
        Ref<Object> guides;
        coder.decodeValues("@", &guides);
        guideList_ = typedElementsOfList<Guide>(guides, "guide list");
    }
    pageHtmlRecord_ = {};
    if (version >= 411) {
        // The record class is looked up by name at run time; if it is not registered, any object
        // is accepted.
        const Class* recordClass = Class::named(QStringLiteral("PageHtmlRecord"));
        pageHtmlRecord_ = coder.decodeObjectExpecting(recordClass ? recordClass : &Object::staticClass());
    }
    // Graphics are told of the page only now, when colour, guides and flags are in place.
    for (const Ref<Graphic>& graphic : glist_)
        graphic->readInByView(this);
    // The background image takes the page's colour, known only now; older pages kept only its path.
    if (hasImage_ && version < 420)
        reinitTemplateFromFile(templateImagePath_);
    else
        adoptTemplateImage(refCast<BackgroundImage>(templateImage_));
}

void GraphicViewVorlanDesign::readGVVDFlags(Unarchiver& coder, int version)
{
    std::uint8_t image = 0, visible = 0, useBg = 0, disabled = 0, tooBig = 0;
    std::uint32_t nextLayer = 0, reserved = 0, units = 0;
    coder.decodeValues("CCIICCCI", &image, &visible, &nextLayer, &reserved, &useBg, &disabled, &tooBig, &units);
    hasImage_ = image & 1;
    imageVisible_ = visible & 1;
    // The stored number is unsigned and becomes an int here.
    nextLayerNumber_ = int(nextLayer);
    useBgColor_ = useBg & 1;
    displayDisabled_ = false;
    (void)disabled;
    tooBigToCache_ = tooBig & 1;
    units_ = int(units & 3);
    templateImage_ = {};
    if (!hasImage_)
        return;
    // The image has three forms: an object from version 420, a string object with its path from
    // 400, and a C string with its path before that. initWithCoder loads the two path forms once
    // the background colour is known.
    if (version >= 420) {
        templateImage_ = coder.decodeObjectOfClass<BackgroundImage>();
    } else if (version >= 400) {
        Ref<String> path = coder.decodeObjectOfClass<String>();
        templateImagePath_ = path ? path->string() : QString();
    } else {
        QByteArray path;
        coder.decodeValues("*", &path);
        templateImagePath_ = textFromCString(path);
    }
}
