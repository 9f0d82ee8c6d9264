// The text-effects graphic's model: its text, font, kern values, colours, inspector choice and export.
#include "effects/text/GXGraphic.h"
#include "effects/text/GXGraphicLegacy.h"
#include "effects/text/GXGraphicLayout.h"
#include "effects/text/GXGraphicExtents.h"
#include "effects/text/GXGraphicEditing.h"
#include "effects/text/GXGraphicArchive.h"
#include "graphics/ApplicationServices.h"
#include "graphics/AttributeRows.h"
#include "graphics/GraphicNames.h"
#include "effects/EffectInspectorServices.h"
#include "effects/model/EffectContext.h"
#include "graphics/GraphicCapabilities.h"
#include "graphics/InspectorServices.h"
#include "graphics/PageViewServices.h"
#include "graphics/text/TextGraphic.h"
#include "graphics/VDDefaults.h"
#include "platform/appkit/events/EventQueue.h"
#include "platform/appkit/text/FontManager.h"
#include "platform/appkit/text/RichText.h"
#include "platform/appkit/views/View.h"
#include "platform/appkit/views/Window.h"
#include "platform/dps/PSSyntax.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/Windows1252Encoding.h"
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cmath>

QUILLO_DEFINE_CLASS(GXGraphic, MetaGraphic)
QUILLO_ARCHIVABLE(GXGraphic, GXGraphic::ClassVersion)
QUILLO_CAPABILITIES(GXGraphic, Capability::EditsInPlace, Capability::CarriesText, Capability::IsTextEffect, Capability::ArrowsInside, Capability::DrawsInsideBox)

static const bool gxGraphicRegistered = (GXGraphic::registerAttributes(),
                                         Graphic::setPlainGraphic(GXGraphic::staticClass(), TextGraphic::staticClass()),
                                         true);

namespace {

using EffectContext::inspector;

}

// ---- Creation

void GXGraphic::init()
{
    MetaGraphic::init();
    // A new text without effects starts with neither outline nor frame. The test reads flags and
    // the text colour, so it has to follow the base init.
    if (noSpecialEffects() && !useNeon()) {
        gxFlags_.set(UseOutline, false);
        gFlags_.set(IsFramed, false);
    }
    gxFlags_.set(UseDefaultRadius, true);
    font_ = selectedFont();
}

Ref<Font> GXGraphic::selectedFont()
{
    FontManager& manager = FontManager::shared();
    // When no font is selected, the user's font at a fixed size is taken, so a new text has one to
    // start with.
    return manager.hasSelectedFont() ? manager.selectedFont() : Font::userFontOfSize(SelectedFontSize);
}

void GXGraphic::setInitialBounds() { bounds_.size = NSMakeSize(48, 24); }

bool GXGraphic::create(Event* event, PageViewServices* view)
{
    if (!event || !view)
        return false;
    Window* window = view->window();
    // The text is placed where the button is released, so the release is awaited here. Without a
    // window it is taken from the shared event queue.
    Ref<Event> up = window ? window->nextEventMatchingMask(NSLeftMouseUpMask) : EventQueue::shared().nextEvent(NSLeftMouseUpMask);
    // If no release arrives, the press itself gives the position.
    const NSPoint at = view->gridOrGuide(view->convertPointFromBase((up ? up : Ref<Event>(event))->locationInWindow()));
    bounds_ = NSMakeRect(at.x, at.y, 0, 0);
    drawRect_ = NSRect{};
    deselect();
    const View* page = dynamic_cast<const View*>(view);
    // The answer is whether the position lies on the page; a view that is not a View cannot be
    // tested and counts as a hit.
    return !page || NSPointInRect(at, page->bounds());
}

// ---- Text and font

void GXGraphic::setStringValue(const QString& text, bool)
{
    // A null text means no change beyond a stale cache, while an empty one that is not null does
    // replace the text.
    if (text.isNull()) {
        setMustResizeCache(true);
        return;
    }
    const int oldLength = int(string_.size());
    oldRect_ = bounds_;
    // Built from the characters, the string is a copy with its own storage rather than one shared
    // with the caller.
    string_ = QString(text.constData(), text.size());
    // The Unicode flag is settled first, because the replacement of tabs and line ends depends on
    // it. Counting and measuring follow once the characters are final.
    checkIfUnicode();
    if (!isUnicode_)
        checkForBadChars();
    getNumCharsInString();
    // Going from 3 to 5 characters adds two kern values of 0. A shorter text leaves the array as
    // it is, and readers limit themselves to the text's size.
    if (useKern() && string_.size() > oldLength)
        growKernArrayToSize(int(string_.size()));
    fixUpRects();
    setMustResizeCache(true);
}

void GXGraphic::checkIfUnicode()
{
    // Unicode here means that Windows-1252 cannot hold the text; an empty text does not count. The
    // attributes are renewed only in that case.
    isUnicode_ = !string_.isEmpty() && !Windows1252Encoding::canEncode(string_);
    if (isUnicode_)
        getRenderDict();
}

void GXGraphic::checkForBadChars()
{
    // One line of text: tabs and line ends become spaces.
    for (QChar& c : string_)
        if (c == u'\t' || c == u'\n')
            c = u' ';
}

void GXGraphic::getRenderDict()
{
    // Starting from fresh attributes keeps nothing of an earlier font when font_ is null.
    renderDict_ = TextAttributes();
    if (font_) {
        renderDict_.fontName = font_->fontName();
        renderDict_.fontSize = font_->pointSize();
    }
    renderDict_.color = textColor_;
}

QList<int> GXGraphic::composedCharacterStarts(const QString& text)
{
    QList<int> starts;
    if (text.isEmpty())
        return starts;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    // For an e followed by a combining accent and an x, the starts are 0 and 2. The finder answers
    // -1 when no boundary is left, which ends the loop.
    for (int at = 0; at >= 0 && at < text.size(); at = int(finder.toNextBoundary())) {
        starts.append(at);
        finder.setPosition(at);
    }
    return starts;
}

QString GXGraphic::getNextChar(const QString& text, int index)
{
    if (index < 0 || index >= text.size())
        return {};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(index);
    // An index inside a sequence is moved back to its start, so index 1 of an e with a combining
    // accent answers both units together.
    if (!finder.isAtBoundary())
        finder.toPreviousBoundary();
    const int start = int(finder.position());
    const int end = int(finder.toNextBoundary());
    // A negative end means that no boundary follows, and the sequence runs to the end of the text.
    return text.mid(start, (end < 0 ? int(text.size()) : end) - start);
}

int GXGraphic::getNumCharsInString()
{
    // This counts composed sequences, whereas string_.size() and the kern array go by QChar, so
    // the numbers differ for a text with combining marks.
    numChars_ = int(composedCharacterStarts(string_).size());
    return numChars_;
}

void GXGraphic::reestablishVars()
{
    checkIfUnicode();
    getNumCharsInString();
}

const float* GXGraphic::fontSizePtr() const
{
    // One float serves all text graphics, so the value has to be read before the next call for
    // another one.
    static float shared = 0;
    shared = fontSize();
    return &shared;
}

void GXGraphic::setFont(const Ref<Font>& font)
{
    // A face name as other programs write it ("Times New Roman") becomes one PostScript can select.
    font_ = font && !PSSyntax::isValidName(font->fontName())
        ? Font::fontWithName(FontManager::shared().standardFaceFor(font->fontName()), font->pointSize())
        : font;
    // The text attributes carry the font's name and size, so they are renewed along with the
    // character count.
    reestablishVars();
    setMustResizeCache(true);
}

void GXGraphic::getNewFontSize(const float* size)
{
    if (!size || !font_ || !Font::isUsablePointSize(*size))
        return;
    // The old size is read before setFont replaces the font. Going from 12 to 18 points gives a
    // factor of 1.5, and a kern of 2 becomes 3, so spacing keeps its proportion to the letters.
    const float oldSize = font_->pointSize();
    setFont(Font::fontWithName(font_->fontName(), *size));
    if (useKern() && oldSize != 0) {
        const float factor = *size / oldSize;
        factorKernArray(&factor);
    }
}

void GXGraphic::changeFont()
{
    // The font manager may give no font back, and then the present one stays; the measuring and
    // the inspector update below run either way.
    if (Ref<Font> converted = FontManager::shared().convertFont(font_ ? *font_ : *Font::userFontOfSize(0)))
        setFont(converted);
    getDrawRect();
    if (EffectInspectorServices* controller = EffectInspectorServices::shared())
        controller->updateFontSize(fontSize());
}

// A new layout changes the text's size at once: the handles and the redrawn area follow the letters
// about the same centre, not only after the next move or resize.
void GXGraphic::setEffect(int kind)
{
    effect_ = kind;
    // Without a font or any text there is nothing to measure, so only the kind and the cache mark
    // change.
    if (font_ && !isEmpty())
        getReadyToDisplay();
    setMustResizeCache(true);
}

// ---- Kerning

void GXGraphic::changeUseKern(bool flag)
{
    // Switching kerning off, or on from off, starts over with zeros. Switching it on while it is
    // on keeps the values, creating an array only if there is none.
    const bool wasOn = useKern();
    if (!flag || !wasOn)
        getKernArray();
    else if (!kernArray_)
        getKernArray();
    setMustResizeCache(true);
    // The flag changes last.
    gxFlags_.set(UseKern, flag);
}

// The amount test is written as a negated comparison so that a NaN is turned away as well.
void GXGraphic::kernAt(const KernRange* range, bool add)
{
    // An empty text has no kern values, and a range that starts or ends before the text is no range; a
    // kern past the largest font size is no amount.
    if (!range || string_.isEmpty() || range->start < 0 || range->end < 0 || !(std::fabs(range->amount) <= Font::MaxPointSize))
        return;
    // This comes before any value is written: if kerning was off, it replaces the array with
    // zeros, and a later call would wipe the new kern.
    changeUseKern(true);
    // Both ends are inclusive and held to the text. In a text of 5, the range 3 to 10 covers 3 and
    // 4, and 7 to 9 covers 4 alone; a start beyond the end changes nothing.
    const int last = int(string_.size()) - 1;
    const int start = std::min(range->start, last);
    const int end = std::min(range->end, last);
    growKernArrayToSize(int(string_.size()));
    for (int i = start; i <= end; ++i)
        (*kernArray_)[std::size_t(i)] = add ? (*kernArray_)[std::size_t(i)] + range->amount : range->amount;
}

void GXGraphic::kernBy(const KernRange* range) { kernAt(range, true); }
void GXGraphic::kernTo(const KernRange* range) { kernAt(range, false); }

float GXGraphic::kernForWhere(int index) const
{
    // The index is checked against the text and the array separately, because either can be the
    // longer one.
    if (!useKern() || !kernArray_ || index < 0 || index >= string_.size() || std::size_t(index) >= kernArray_->size())
        return 0;
    return (*kernArray_)[std::size_t(index)];
}

float GXGraphic::kernTotal() const
{
    if (!useKern() || !kernArray_)
        return 0;
    float total = 0;
    // Only the value at the start of each sequence counts. With values 2, 5 and 1 for an e, its
    // combining accent and an x, the total is 3.
    for (int start : composedCharacterStarts(string_))
        total += kernForWhere(start);
    return total;
}

void GXGraphic::factorKernArray(const float* factor)
{
    if (!factor || !kernArray_)
        return;
    // Values beyond the text are left unscaled.
    const std::size_t count = std::min(kernArray_->size(), std::size_t(string_.size()));
    for (std::size_t i = 0; i < count; ++i)
        (*kernArray_)[i] *= *factor;
}

void GXGraphic::getKernArray()
{
    // An empty text has no array at all, and a text gets one zero for each QChar. Values held
    // before are lost.
    if (string_.isEmpty())
        kernArray_.reset();
    else
        kernArray_ = std::vector<float>(std::size_t(string_.size()), 0.0f);
}

void GXGraphic::growKernArrayToSize(int count)
{
    if (!kernArray_)
        getKernArray();
    // The array is tested again, because getKernArray leaves none for an empty text. New places
    // get 0 and present values stay.
    if (kernArray_ && count > int(kernArray_->size()))
        kernArray_->resize(std::size_t(count), 0.0f);
}

std::optional<std::vector<float>> GXGraphic::copyKernArray() const
{
    if (!useKern() || !kernArray_)
        return std::nullopt;
    // The copy has exactly the text's size: missing values are 0 and surplus ones are left out.
    std::vector<float> values(std::size_t(string_.size()), 0.0f);
    std::copy_n(kernArray_->begin(), std::min(values.size(), kernArray_->size()), values.begin());
    return values;
}

// ---- Colour, inspectors and other hooks

void GXGraphic::setTextColor(Ref<Color> color)
{
    textColor_ = std::move(color);
    // The attributes hold the colour too, so they are renewed with it. No redraw is requested
    // while a fill is on.
    getRenderDict();
    redrawIf(!useFill());
}

void GXGraphic::changeColor(Ref<Color> color)
{
    if (color)
        setTextColor(std::move(color));
}

bool GXGraphic::noSpecialEffects() const
{
    // A null text colour makes the answer false, as does any colour but black.
    return !useFill() && !useMultiple() && !useSkew() && !useShadow() && textColor_
        && textColor_->isEqual(Color::black().get());
}

Object* GXGraphic::defaultInspector()
{
    EffectInspectorServices* controller = EffectInspectorServices::shared();
    if (!controller)
        return nullptr;
    // A radial layout opens the radius panel, Rose its own, and the rest the font and kern panel.
    if (isRadialEffect())
        return controller->radiusObj();
    if (effect_ == Rose)
        return controller->roseObj();
    return controller->fontKern();
}

Object* GXGraphic::firstInspector()
{
    InspectorServices* controller = inspector();
    // The inspector used last is offered again only while it still applies to this graphic.
    if (lastFirstInspector_ && controller && controller->applies(lastFirstInspector_, this))
        return lastFirstInspector_;
    return defaultInspector();
}

Object* GXGraphic::secondInspector()
{
    // The comparison depends on the order in which the effect kinds are declared: a kind added
    // between these two also gets the font and kern panel second.
    if (effect_ >= Rose && effect_ <= LowerHalfCircle) {
        EffectInspectorServices* controller = EffectInspectorServices::shared();
        return controller ? controller->fontKern() : nullptr;
    }
    return MetaGraphic::secondInspector();
}

QString GXGraphic::title() const { return GraphicNames::formattedTitle(string_); }

bool GXGraphic::hit(NSPoint point)
{
    return isActive() && !isLocked() && isVisible() && NSPointInRect(point, bounds_);
}

// Classes are compared by identity, so one derived from TextGraphic is not accepted.
bool GXGraphic::canBeEditedBy(const Class* cls) const { return cls == &TextGraphic::staticClass(); }

void GXGraphic::writeASCIIToData(QByteArray& data) const
{
    if (string_.isEmpty())
        return;
    data.append(Windows1252Encoding::encode(string_));
    data.append('\n');
}

bool GXGraphic::writeRTFToText(RichText& text) const
{
    AttributedString& rich = text.text();
    // The length before appending marks where the new run begins. The run includes the line end,
    // so that takes the font and colour too.
    const int start = rich.length();
    rich.append(string_ + QLatin1Char('\n'), rich.attributesAt(start));
    const TextRange appended{start, rich.length() - start};
    if (font_)
        rich.setFont(appended, font_->fontName(), font_->pointSize());
    rich.setColor(appended, textColor_);
    return true;
}

void GXGraphic::unscale(Object*)
{
    if (xscale_ == 1 && yscale_ == 1)
        return;
    // Scales of 2 and 1 give 2. Scales of 0.5 and 1 have 1 as their maximum, so the minimum of 0.5
    // is taken instead. Unequal scales such as 2 and 1.5 merge into the single factor 2.
    float factor = std::max(xscale_, yscale_);
    if (factor == 1)
        factor = std::min(xscale_, yscale_);
    // Both scales return to 1 because the factor now goes into the font size: 12 points at a
    // factor of 2 become 24.
    xscale_ = yscale_ = 1;
    const float size = fontSize() * factor;
    getNewFontSize(&size);
    getReadyToDisplay();
    setMustResizeCache(true);
}

void GXGraphic::updateScaleAfterResize()
{
    // Each scale is multiplied by its side's growth, so a width going from 40 to 60 multiplies
    // xscale_ by 1.5. An old side of 0 has no ratio and leaves the scale unchanged.
    if (oldRect_.size.width != 0)
        xscale_ *= bounds_.size.width / oldRect_.size.width;
    if (oldRect_.size.height != 0)
        yscale_ *= bounds_.size.height / oldRect_.size.height;
}

void GXGraphic::takeEffectsFrom(Graphic* other)
{
    // The radius and its default flag are set aside before the base call and put back at the end,
    // so this text keeps its own whatever it takes over.
    const float keptRadius = radial_.radius;
    const bool keptDefaultRadius = useDefaultRadius();
    MetaGraphic::takeEffectsFrom(other);
    if (auto* text = dynamic_cast<GXGraphic*>(other)) {
        effect_ = text->effect();
        // Kern values belong to positions in a text, so they are taken over only when both texts
        // are equal.
        if (text->string() == string_ && text->useKern()) {
            gxFlags_.set(UseKern, true);
            kernArray_ = text->copyKernArray();
        }
    }
    radial_.radius = keptRadius;
    gxFlags_.set(UseDefaultRadius, keptDefaultRadius);
}

int GXGraphic::numBytesInChar() const
{
    if (!font_ || font_->fontName().isEmpty())
        return 1;
    // The font's name itself is the key looked up in the defaults; a true value there means two
    // bytes for each character.
    return VDGetDefaultBoolValue(font_->fontName()) ? 2 : 1;
}

// ---- Attribute rows

namespace {

// A kern range carried by an attribute value.
class KernRangeObject : public Object {
public:
    explicit KernRangeObject(const GXGraphic::KernRange& range) : range(range) {}
    // Held by value, so the attribute does not depend on the caller's range staying alive.
    GXGraphic::KernRange range;
};

// A setter of a kern range, which a value that holds none reaches as a null range.
AttributeEntry kernSetter(const char* selector, void (GXGraphic::*method)(const GXGraphic::KernRange*))
{
    return {QString::fromLatin1(selector), AttributeType::Id, {}, [method](Object& o, const AttributeValue& v) {
                // The reference keeps the object alive while the method reads the range inside it.
                const Ref<Object> held = v.toObject();
                // A value of another kind becomes a null range, which kernAt ignores.
                const auto* value = dynamic_cast<const KernRangeObject*>(held.get());
                (static_cast<GXGraphic&>(o).*method)(value ? &value->range : nullptr);
            }};
}

}

AttributeValue GXGraphic::kernRangeValue(const KernRange& range)
{
    // The counterpart of kernSetter: a range wrapped here is what the rows for kernTo: and kernBy:
    // unpack.
    return AttributeValue(Ref<Object>(makeRef<KernRangeObject>(range)));
}

void GXGraphic::registerAttributes()
{
    using G = GXGraphic;
    AttributeRows<GXGraphic> t;
    t.getter("string", &G::string);
    t.getter("stringValue", &G::stringValue);
    // setStringValue is overloaded, so the cast picks the form that takes the text alone.
    t.setter("setStringValue:", static_cast<void (G::*)(const QString&)>(&G::setStringValue));
    t.setter("setEffect:", &G::setEffect);
    t.getter("fontSize", &G::fontSize);
    t.getter("fontSizePtr", &G::fontSizePtr);
    t.setter("getNewFontSize:", &G::getNewFontSize);
    t.setter("changeFont:", AttributeType::None, &G::changeFont);
    t.getter("font", &G::font);
    t.setter("setFont:", &G::setFont);
    t.getter("useKern", &G::useKern);
    t.setter("changeUseKern:", &G::changeUseKern);
    t.setter("resetKernArray", AttributeType::None, &G::resetKernArray);
    // The kern rows are added ready made, because their argument travels inside an object that has
    // to be unwrapped first.
    t.add(kernSetter("kernTo:", &G::kernTo));
    t.add(kernSetter("kernBy:", &G::kernBy));
    t.setter("factorKernArray:", &G::factorKernArray);
    t.getter("textColor", &G::textColor);
    t.setter("setTextColor:", &G::setTextColor);
    t.setter("changeColor:", &G::changeColor);
    t.getter("noSpecialEffects", &G::noSpecialEffects);
}

// ---- Archive (GXGraphicArchive)

void GXGraphic::encodeWithCoder(Archiver& coder) const { GXGraphicArchive::encodeWithCoder(*this, coder); }
// Reading and writing are both left to GXGraphicArchive, so a change to the stored fields has to
// be made there on both sides.
void GXGraphic::initWithCoder(Unarchiver& coder) { GXGraphicArchive::initWithCoder(*this, coder); }
float GXGraphic::usableArchivedSize(float size) { return GXGraphicArchive::usableArchivedSize(size); }
void GXGraphic::mendKernValues(std::vector<float>& values) { GXGraphicArchive::mendKernValues(values); }

// ---- Editing in place (GXGraphicEditing)

bool GXGraphic::edit(Event* event, View* editView) { return GXGraphicEditing::edit(*this, event, editView); }
NSRect GXGraphic::editorFrameOnPage(const NSRect& edit) const
{
    return GXGraphicEditing::editorFrameOnPage(*this, edit);
}
void GXGraphic::prepareFieldEditor() { GXGraphicEditing::prepareFieldEditor(*this); }
void GXGraphic::resignFieldEditor() { GXGraphicEditing::resignFieldEditor(*this); }
void GXGraphic::textDidEndEditing(const Notification& notification)
{
    GXGraphicEditing::textDidEndEditing(*this, notification);
}
void GXGraphic::textViewFrameDidChange(TextView* editor) { GXGraphicEditing::textViewFrameDidChange(*this, editor); }
void GXGraphic::updateEditingViewRect(NSRect rect) { GXGraphicEditing::updateEditingViewRect(*this, rect); }
void GXGraphic::updateTheInspector() { GXGraphicEditing::updateTheInspector(*this); }

// ---- Sizes (GXGraphicExtents)

QByteArray GXGraphic::bytes(const QString& text) const { return GXGraphicExtents::bytes(text); }
float GXGraphic::charWidth(const QString& character) const { return GXGraphicExtents::charWidth(*this, character); }
void GXGraphic::getLowest(float* below, float* tallest) const { GXGraphicExtents::getLowest(*this, below, tallest); }
void GXGraphic::getBBoxOffsets(float* left, float* right, const QString& character) const
{
    GXGraphicExtents::getBBoxOffsets(*this, left, right, character);
}
void GXGraphic::getXY(float* x, float* y, float* above, float* below, float* yOff) const
{
    GXGraphicExtents::getXY(*this, x, y, above, below, yOff);
}
float GXGraphic::baseline() const { return GXGraphicExtents::baseline(*this); }
bool GXGraphic::getBasicSize(NSSize* size, float* cap, float* pad) const
{
    return GXGraphicExtents::getBasicSize(*this, size, cap, pad);
}
// No graphic is handed on: the size is worked out from the arguments alone.
NSSize GXGraphic::effectedSize(int layout, bool useDefaultRadius, float radius, NSSize basic, float cap, float pad,
                               float pointSize)
{
    return GXGraphicExtents::effectedSize(layout, useDefaultRadius, radius, basic, cap, pad, pointSize);
}
void GXGraphic::getEffectedSize(NSSize* size) const { GXGraphicExtents::getEffectedSize(*this, size); }
void GXGraphic::getDrawRect() { GXGraphicExtents::getDrawRect(*this); }
void GXGraphic::getDrawRectFromScratch() { GXGraphicExtents::getDrawRectFromScratch(*this); }
void GXGraphic::fixUpRects() { GXGraphicExtents::fixUpRects(*this); }
void GXGraphic::getReadyToDisplay() { GXGraphicExtents::getReadyToDisplay(*this); }
void GXGraphic::getSkewRect(NSRect* rect, float kx, float ky, float angle, float above, float below) const
{
    GXGraphicExtents::getSkewRect(*this, rect, kx, ky, angle, above, below);
}
void GXGraphic::getCopyRect() { GXGraphicExtents::getCopyRect(*this); }

// ---- Layout and drawing (GXGraphicLayout)

void GXGraphic::doTransforms(float factor) { GXGraphicLayout::doTransforms(*this, factor); }
void GXGraphic::inverseTransforms(float factor) { GXGraphicLayout::inverseTransforms(*this, factor); }
void GXGraphic::kernShow() { GXGraphicLayout::kernShow(*this); }
void GXGraphic::kernCharpathAndFill(bool fill) { GXGraphicLayout::kernCharpathAndFill(*this, fill); }
void GXGraphic::drawPath() { GXGraphicLayout::drawPath(*this); }
void GXGraphic::drawPathAndStroke() { GXGraphicLayout::drawPathAndStroke(*this); }
float GXGraphic::roseStep(float angle, int petals) { return GXGraphicLayout::roseStep(angle, petals); }
void GXGraphic::emitPS() { GXGraphicLayout::emitPS(*this); }

// ---- The earlier product's text effects (GXGraphicLegacy)

void GXGraphic::readGXGinfo(Unarchiver& coder) { GXGraphicLegacy::readGXGinfo(*this, coder); }
Ref<GXGraphic> GXGraphic::newFromGravixGraphic(const QByteArray& record)
{
    return GXGraphicLegacy::newFromGravixGraphic(record);
}
Ref<GXGraphic> GXGraphic::newGXGfromGXImageData(const QByteArray& data, NSPoint point)
{
    return GXGraphicLegacy::newGXGfromGXImageData(data, point);
}
Ref<GXGraphic> GXGraphic::newGXGfromGXImageFile(const QString& path, NSPoint point)
{
    return GXGraphicLegacy::newGXGfromGXImageFile(path, point);
}
