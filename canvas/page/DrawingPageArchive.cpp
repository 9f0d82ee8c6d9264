/*
 * Stores and restores a drawing page as a fixed sequence of values, in which the flags read early
 * decide which optional values follow. PageArchive handles the base part first; then come the
 * flags with the image, the colour, the guides and the web record. Decoding has to take values in
 * exactly the order they were written, and branches on the stored version wherever the layout
 * changed.
 */
#include "canvas/page/DrawingPageArchive.h"
#include "canvas/page/PageArchive.h"
#include "graphics/pictures/BackgroundImage.h"
#include "graphics/GraphicCapabilities.h"
#include "graphics/shapes/Guide.h"
#include "graphics/SwapBits.h"
#include "platform/foundation/ArchiveCString.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/ListConversion.h"
#include "platform/foundation/String.h"
#include "platform/foundation/Unarchiver.h"

void DrawingPageArchive::setGVVDFlagsWord(std::uint16_t word)
{
    // For 0x5400, bits 10, 12 and 14 are set: the page colour is used, the page is too big to
    // cache, and units is 2.
    page_.useBgColor_ = (word >> 10) & 1;
    // Display is disabled only while the program batches redraws; a stored flag would blank the page
    // for good, as nothing enables it again.
    page_.displayDisabled_ = false;
    page_.tooBigToCache_ = (word >> 12) & 1;
    page_.units_ = (word >> 13) & 3;
}

void DrawingPageArchive::encode(const GraphicViewVorlanDesign& page, Archiver& coder)
{
    // Encoding refreshes flags on the page itself, hence the cast. Both flags are set before the
    // base part is written, as decode relies on them to know which values follow.
    auto& self = const_cast<GraphicViewVorlanDesign&>(page);
    self.state().flags.readAnotherFlag = true;
    self.state().flags.hasGuides = !page.guideList_.isEmpty();
    PageArchive::encode(page, coder);
    // Has to precede writeGVVDFlags, which stores this flag. A white page stores no colour, and
    // decode falls back to white.
    self.useBgColor_ = !page.bgColor_->isEqual(Color::white().get());
    page.writeGVVDFlags(coder);
    if (page.useBgColor_)
        coder.encodeObject(page.bgColor_);
    if (page.state().flags.hasGuides)
        coder.encodeValues("@", PageArchive::arrayOf(page.guideList_));
    coder.encodeValues("@", page.pageHtmlRecord_);
}

void DrawingPageArchive::writeGVVDFlags(const GraphicViewVorlanDesign& page, Archiver& coder)
{
    // The letters give the width of each value, one byte for C and four for I, and have to match
    // readGVVDFlags in order and number. The constant zero fills a slot that the reader skips.
    coder.encodeValues("CCIICCCI", page.state().hasImage, page.state().imageVisible, std::uint32_t(page.state().nextLayerNumber),
                       std::uint32_t(0), page.useBgColor_, page.displayDisabled_, page.tooBigToCache_,
                       std::uint32_t(page.units_));
    if (page.state().hasImage)
        coder.encodeValues("@", page.state().templateImage);
}

void DrawingPageArchive::decode(Unarchiver& coder)
{
    const int version = PageArchive::storedPageVersion(coder);
    // Cleared first because the flags may not be stored at all; a leftover true would make decode
    // read a colour that is not there.
    page_.useBgColor_ = false;
    if (page_.state().flags.readAnotherFlag) {
        // Below version 300 the flags are one packed word; later versions store them as separate
        // values.
        if (version < 300) {
            std::uint16_t word = 0;
            coder.decodeValues("s", &word);
            setGVVDFlagsWord(VDSwapShortBitFields(word));
        } else {
            page_.readGVVDFlags(coder, version);
        }
    }
    Ref<Color> background;
    // From version 400 the colour is an archived object; before that it has the older colour
    // layout.
    if (page_.useBgColor_)
        background = version >= 400 ? coder.decodeObjectOfClass<Color>() : Graphic::decodeNXColor(coder);
    page_.bgColor_ = background ? background : Color::white();
    page_.guideList_.clear();
    if (page_.state().flags.hasGuides) {
        Ref<Object> guides;
        coder.decodeValues("@", &guides);
        page_.guideList_ = typedElementsOfList<Guide>(guides, "guide list");
    }
    page_.pageHtmlRecord_ = {};
    if (version >= 411) {
        const Class* recordClass = GraphicCapabilities::classThat(Capability::HoldsPageHtml);
        // If no class has the capability, any object is accepted, so the value is still taken from
        // the archive.
        page_.pageHtmlRecord_ = coder.decodeObjectExpecting(recordClass ? recordClass : &Object::staticClass());
    }
    // Runs once the colour, guides and web record are in place, so graphics that ask the page for
    // them find the restored ones.
    for (const Ref<Graphic>& graphic : page_.state().glist)
        graphic->readInByView(&page_);
    // The background image takes the page's colour, known only now; older pages kept only its path.
    if (page_.state().hasImage && version < 420)
        page_.reinitTemplateFromFile(page_.state().templateImagePath);
    else
        page_.adoptTemplateImage(refCast<BackgroundImage>(page_.state().templateImage));
}

void DrawingPageArchive::readGVVDFlags(Unarchiver& coder, int version)
{
    std::uint8_t image = 0, visible = 0, useBg = 0, disabled = 0, tooBig = 0;
    std::uint32_t nextLayer = 0, reserved = 0, units = 0;
    // Values that are not kept are still read, because skipping one would shift all that follow.
    coder.decodeValues("CCIICCCI", &image, &visible, &nextLayer, &reserved, &useBg, &disabled, &tooBig, &units);
    page_.state().hasImage = image & 1;
    page_.state().imageVisible = visible & 1;
    page_.state().nextLayerNumber = int(nextLayer);
    page_.useBgColor_ = useBg & 1;
    page_.displayDisabled_ = false;
    (void)disabled;
    page_.tooBigToCache_ = tooBig & 1;
    page_.units_ = int(units & 3);
    // Older versions yield only a path below, so a previous image is dropped here; decode loads
    // the picture from the path at its end.
    page_.state().templateImage = {};
    if (!page_.state().hasImage)
        return;
    // The image is an object from 420, a string object with its path from 400, and a C string
    // before that.
    if (version >= 420) {
        page_.state().templateImage = coder.decodeObjectOfClass<BackgroundImage>();
    } else if (version >= 400) {
        Ref<String> path = coder.decodeObjectOfClass<String>();
        page_.state().templateImagePath = path ? path->string() : QString();
    } else {
        QByteArray path;
        coder.decodeValues("*", &path);
        page_.state().templateImagePath = textFromCString(path);
    }
}
