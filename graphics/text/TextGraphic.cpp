/*
 * Keeps a text as RTF bytes in richTextData_ and works on it by loading those bytes into one of
 * three RichText objects shared by all text graphics, taking the RTF back when the text was
 * changed. Text comes in through doInitFromData for bytes, setText for strings and initWithCoder
 * for archives. A shared object holds just the text loaded last, so its results must be read
 * before another call loads it again. New text is measured and passed to adjustFrameAsNeeded to
 * size the graphic, and changes to bounds_ are followed by recalcOuterBounds. Editing in place is
 * handed to TextGraphicEditing, with the editing state kept in the graphic's own fields.
 */
#include "graphics/text/TextGraphic.h"
#include "graphics/text/TextGraphicEditing.h"
#include "graphics/ApplicationServices.h"
#include "graphics/AttributeRows.h"
#include "graphics/GraphicNames.h"
#include "graphics/AttributeTable.h"
#include "graphics/GraphicCapabilities.h"
#include "graphics/InspectorServices.h"
#include "graphics/PageViewServices.h"
#include "platform/appkit/events/EventQueue.h"
#include "platform/appkit/text/Font.h"
#include "platform/appkit/text/FontManager.h"
#include "platform/appkit/pasteboard/DraggingDestination.h"
#include "platform/appkit/pasteboard/Pasteboard.h"
#include "platform/appkit/text/RTFReader.h"
#include "platform/appkit/text/RichText.h"
#include "platform/appkit/views/View.h"
#include "platform/dps/DrawContext.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/String.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/Unarchiver.h"
#include "platform/foundation/Windows1252Encoding.h"
#include <QDebug>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <cstdint>

QUILLO_DEFINE_CLASS(TextGraphic, Graphic)
QUILLO_ARCHIVABLE(TextGraphic, TextGraphic::ClassVersion)
QUILLO_CAPABILITIES(TextGraphic, Capability::EditsInPlace, Capability::CarriesText, Capability::GroupsAlone, Capability::DrawsInsideBox,
                    Capability::NeverTurns)

namespace {

// The constant exists so that the lambda runs once during static initialization, before any code
// asks for these attributes by name.
const bool textGraphicRegistered = [] {
    Graphic::setPlainGraphic(TextGraphic::staticClass(), TextGraphic::staticClass());
    // The font panel's change of font reaches texts on the page through these; the RTF is what undoing
    // it gives back, since the font alone is only the text's first font.
    AttributeRows<TextGraphic> t;
    t.getter("font", &TextGraphic::font);
    t.setter("setFont:", &TextGraphic::setFont);
    t.setter("changeFont:", AttributeType::None, &TextGraphic::changeFont);
    t.getter("richTextData", &TextGraphic::richTextData);
    t.setter("setRichTextData:", &TextGraphic::setRichTextData);
    return true;
}();

// The rich text objects every text graphic shares: one draws, one measures and makes RTF, one runs
// the whole-text commands.
RichText& drawText()
{
    // Built on first use, so static initializers elsewhere can reach it whatever order they run
    // in; the same holds for the two below.
    static RichText text;
    return text;
}

RichText& measuringText()
{
    static RichText text;
    return text;
}

// font() and textAlignment() load this object too, so code running inside performTextMethod must
// not call textAlignment(), or font() while font_ is null: the text being changed would be
// replaced by the stored one.
RichText& commandText()
{
    static RichText text;
    return text;
}

NSRect pageOf(View* view)
{
    return view ? view->bounds() : TextGraphic::DefaultPage;
}

}

// Leaves richTextData_ alone: a graphic that already holds text still holds it after init().
void TextGraphic::init()
{
    Graphic::init();
    gFlags_.set(IsFramed, false);
}

// ---- Making text graphics

void TextGraphic::initFromData(const QByteArray& data, View* view)
{
    const NSRect page = pageOf(view);
    RichText& text = measuringText();
    init();
    // The width is set before the text is read, so that lines wrap at the page width less 36: 540
    // on the default page of 576. Empty data leaves an initialized graphic without text, for which
    // isEmpty() is true.
    text.setContainerWidth(page.size.width - 36);
    if (data.isEmpty())
        return;
    doInitFromData(data);
    // Text past the reader's limits is refused by the callers, so it is not laid out.
    if (!text.readPastLimits())
        adjustFrameAsNeeded(view, text);
}

// A file whose text goes past the reader's limits (RTFReader::Limits) is refused like one that cannot
// be read; so is such text on a pasteboard.
bool TextGraphic::initWithContentsOfFile(const QString& path, View* view, bool* pastLimits)
{
    // When the file cannot be opened, *pastLimits is not written, so a caller that tells the two
    // failures apart must set it to false beforehand.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qsizetype most = RTFReader::Limits().maxBytes;
    // Asks for one byte more than allowed: a result longer than the limit proves the file too
    // large without reading the rest of it, and a file of just the limit still passes.
    const QByteArray data = file.read(most + 1);
    bool past = data.size() > most;
    if (!past) {
        initFromData(data, view);
        // The answer lies in the shared measuring object, so it has to be fetched before anything
        // else reads a text into it.
        past = measuringText().readPastLimits();
    }
    if (pastLimits)
        *pastLimits = past;
    return !past;
}

QString TextGraphic::pastLimitsMessage()
{
    const RTFReader::Limits limits;
    // Each arg() fills the lowest numbered place left, so the calls must stay in the order of the
    // numbers. The shift by 20 turns bytes into whole megabytes: 3145728 gives 3.
    return localized(QStringLiteral("Quillo"),
                    QStringLiteral("Unable to import that text into Quillo. It is larger than Quillo takes: up to "
                                   "%1 MB, %2 changes of style, %3 levels of groups and %4 characters."))
        .arg(limits.maxBytes >> 20)
        .arg(limits.maxRuns)
        .arg(limits.maxDepth)
        .arg(limits.maxLength);
}

bool TextGraphic::canInitWithPasteboard(Pasteboard* pasteboard)
{
    return pasteboard && !pasteboard->availableTypeFromArray({NSRTFPboardType, NSStringPboardType}).isEmpty();
}

bool TextGraphic::initWithPasteboard(Pasteboard* pasteboard, View* view, bool* pastLimits)
{
    if (pastLimits)
        *pastLimits = false;
    if (!pasteboard)
        return false;
    // RTF wins over a plain string when both are offered. By the time it is found to be past the
    // limits the graphic already holds the text, so a caller that gets false must discard the
    // graphic.
    if (!pasteboard->availableTypeFromArray({NSRTFPboardType}).isEmpty()) {
        initFromData(pasteboard->dataForType(NSRTFPboardType), view);
        const bool past = measuringText().readPastLimits();
        if (pastLimits)
            *pastLimits = past;
        return !past;
    }
    const QString string = pasteboard->availableTypeFromArray({NSStringPboardType}).isEmpty()
        ? QString() : pasteboard->stringForType(NSStringPboardType);
    // The string's length is checked before init(), so a refused string leaves the graphic
    // untouched. An empty string also gives false, but with *pastLimits still false.
    if (string.size() > RTFReader::Limits().maxLength) {
        if (pastLimits)
            *pastLimits = true;
        return false;
    }
    if (string.isEmpty())
        return false;
    init();
    setText(string, nullptr, TextAttributes::Left, view);
    return true;
}

void TextGraphic::initRawRTF(const QString& string, View* view, bool)
{
    const NSRect page = pageOf(view);
    init();
    // The box is set first so that setText keeps it instead of choosing a size from the string. On
    // the default page it is 504 by 128 at (36, 628), its top edge 36 below the top of the page.
    // The string is taken as plain characters and is not parsed as RTF.
    bounds_ = NSMakeRect(36, page.size.height - 36 - 128, page.size.width - 72, 128);
    recalcOuterBounds();
    setText(string, nullptr, KeepAlignment, view);
}

NSRect TextGraphic::reinitFromData(const QByteArray& data)
{
    // The bounds stay as they were: new text goes into the old box, and the answer is that box
    // with its border. The two methods below answer an empty rectangle when there is nothing to
    // read, and then the text is unchanged.
    doInitFromData(data);
    return extendedBounds();
}

NSRect TextGraphic::reinitFromFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return reinitFromData(file.readAll());
}

NSRect TextGraphic::reinitWithPasteboard(Pasteboard* pasteboard)
{
    if (!pasteboard)
        return {};
    if (!pasteboard->availableTypeFromArray({NSRTFPboardType}).isEmpty())
        return reinitFromData(pasteboard->dataForType(NSRTFPboardType));
    // The string becomes bytes to share the path of files, so a string that begins like RTF is
    // read as RTF here, whereas initWithPasteboard takes it literally.
    if (!pasteboard->availableTypeFromArray({NSStringPboardType}).isEmpty())
        return reinitFromData(Windows1252Encoding::encode(pasteboard->stringForType(NSStringPboardType)));
    return {};
}

void TextGraphic::doInitFromData(const QByteArray& data)
{
    RichText& text = measuringText();
    // RTF is stored byte for byte as it came, in a copy of the graphic's own, so nothing the
    // reader passes over is lost. Other bytes are read in the user font and stored as the RTF made
    // from them.
    if (RTFReader::isRTF(data)) {
        richTextData_ = QByteArray(data.constData(), data.size());
        text.readRTF(data);
    } else {
        text.readPlainText(data, *Font::userFontOfSize(-1));
        richTextData_ = text.RTF();
    }
    font_ = text.font();
    freeCache();
}

// ---- Setting text from a string

void TextGraphic::setText(const QString& string, const Ref<Font>& font, int alignment)
{
    setText(string, font, alignment, ApplicationServices::shared().mainPageView());
}

void TextGraphic::setText(const QString& string, const Ref<Font>& font, int alignment, View* view)
{
    // The alignment left as it is is the graphic's own.
    const int kept = alignment == KeepAlignment ? textAlignment() : alignment;
    // The kept alignment was worked out above because it comes from the old RTF, which is replaced
    // below; it is read through the command object, so the measuring one is free for the new text.
    RichText& text = measuringText();
    font_ = font ? font : Font::userFontOfSize(-1);
    // A box under 2 in either direction counts as not yet sized, as after a click, and both sides
    // are replaced. A string 100 wide in a 12 point font gets 116 by 18, the width never exceeding
    // the page's less 36.
    if (bounds_.size.width < 2 || bounds_.size.height < 2) {
        const NSRect page = pageOf(view);
        bounds_.size.width = std::min(font_->widthOfString(string) + 16, page.size.width - 36);
        bounds_.size.height = 1.5f * font_->pointSize();
        recalcOuterBounds();
    }
    // These attributes come from the shared object, so colour and link are cleared; otherwise
    // those of a text handled earlier could pass into this one.
    TextAttributes typing = text.text().typingAttributes();
    typing.fontName = font_->fontName();
    typing.fontSize = font_->pointSize();
    typing.alignment = kept;
    typing.color = nullptr;
    typing.link.clear();
    text.text() = AttributedString(string, typing);
    text.setFrame(bounds_);
    text.setContainerWidth(0);
    richTextData_ = text.RTF();
    freeCache();
    // Without a view the box keeps the size it has here, and the text is not fitted to a page.
    if (view)
        adjustFrameAsNeeded(view, text);
}

void TextGraphic::adjustFrameAsNeeded(View* view, RichText& text)
{
    const NSRect page = pageOf(view);
    const NSRect used = text.usedRect();
    // Whole points upwards, so that the text lays out again the same in its box.
    NSSize size = NSMakeSize(std::ceil(used.size.width), std::ceil(used.size.height));
    // A text that takes no room would leave a graphic that cannot be seen or clicked, so it gets
    // the page width less 36 and half the page height: 540 by 396 on the default page.
    if (used.size.width == 0 || used.size.height == 0) {
        size = NSMakeSize(page.size.width - 36, page.size.height / 2);
        qWarning("Setting text graphic to a nice default size...");
    } else if (used.size.height > page.size.height) {
        size.width = page.size.width - 36;
    }
    bounds_.size = size;
    // Only with a view is the box capped and moved; without one, just its size changes and its
    // origin stays. The size is capped before the origin is worked out, since the shift depends on
    // it: a box 540 wide at x 100 on a page 576 wide would end at 640, so x becomes 36.
    if (view) {
        bounds_.size.width = std::min(bounds_.size.width, page.size.width - 36);
        bounds_.size.height = std::min(bounds_.size.height, page.size.height - 18);
        NSPoint& o = bounds_.origin;
        o.x = std::max(o.x, 0.0f);
        o.y = std::max(o.y, 0.0f);
        if (NSMaxX(bounds_) > NSMaxX(page))
            o.x = bounds_.size.width > page.size.width ? 0 : NSMaxX(page) - bounds_.size.width;
        if (NSMaxY(bounds_) > NSMaxY(page))
            o.y = bounds_.size.height > page.size.height ? 0 : NSMaxY(page) - bounds_.size.height;
    }
    recalcOuterBounds();
    if (view) {
        centerAt(NSMakePoint(NSMidX(page), NSMidY(page)));
        view->scrollRectToVisible(bounds_);
    }
    freeCache();
}

// ---- Text and attributes

QString TextGraphic::stringValue() const
{
    if (isEmpty())
        return {};
    // The cached string is checked by comparing the RTF it was read from with the present RTF, so
    // code that changes richTextData_ has no cache to reset, and setRichTextData stays correct.
    if (plainStringSource_.isNull() || plainStringSource_ != richTextData_) {
        RichText& text = measuringText();
        text.readRTF(richTextData_);
        plainString_ = text.string();
        plainStringSource_ = richTextData_;
    }
    return plainString_;
}

Ref<Font> TextGraphic::font() const
{
    // The font is found on first request, since unarchiving restores just the RTF from version 1
    // on. Once known it is not checked against the RTF again, so methods that change the text's
    // font must set font_ as well.
    if (!font_ && !isEmpty()) {
        RichText& text = commandText();
        text.readRTF(richTextData_);
        font_ = text.font();
    }
    return font_;
}

Ref<Font> TextGraphic::selectedFont()
{
    return FontManager::shared().selectedFont();
}

// Loads the text, lays it out in the graphic's box, runs the command and stores the resulting RTF
// and first font. An empty graphic never runs the command. The box is not resized, even if the
// text now needs more room.
void TextGraphic::performTextMethod(const std::function<void(RichText&)>& method)
{
    if (isEmpty())
        return;
    RichText& text = commandText();
    text.readRTF(richTextData_);
    text.setFrame(bounds_);
    text.setContainerWidth(0);
    method(text);
    font_ = text.font();
    richTextData_ = text.RTF();
    freeCache();
}

void TextGraphic::changeFont()
{
    performTextMethod([](RichText& text) { text.changeFont(); });
}

void TextGraphic::setTextAlignment(int alignment)
{
    performTextMethod([alignment](RichText& text) { text.setAlignment(alignment); });
}

int TextGraphic::textAlignment() const
{
    if (isEmpty())
        return TextAttributes::Left;
    RichText& text = commandText();
    text.readRTF(richTextData_);
    return text.alignment();
}

// The text colour is the graphic's colour: the letters take it too, so that reading the text colour
// answers what was set and a record of it can give the letters' colour back.
void TextGraphic::setTextColor(Ref<Color> color)
{
    // A null colour leaves the graphic's own colour alone but is still passed on to the letters.
    // The lambda may hold the colour by reference because performTextMethod runs it before
    // returning.
    if (color)
        color_ = color;
    performTextMethod([&color](RichText& text) { text.setTextColor(color); });
}

void TextGraphic::acceptColor(Ref<Color> color, NSPoint point)
{
    if (hit(point))
        setTextColor(std::move(color));
}

// The first line's baseline lies the ascender below the top edge (pages are y up).
float TextGraphic::baseline() const
{
    const Ref<Font> f = font();
    return f ? NSMaxY(bounds_) - f->ascender() : 0;
}

void TextGraphic::moveBaselineTo(const float* baseline)
{
    const Ref<Font> f = font();
    if (!baseline || !f)
        return;
    // The inverse of baseline(): for a baseline of 688, an ascender of 12 and a height of 20 the
    // origin becomes 680, which puts the top edge at 700 and the baseline back at 688.
    bounds_.origin.y = *baseline + f->ascender() - bounds_.size.height;
    recalcOuterBounds();
}

QString TextGraphic::title() const
{
    return QStringLiteral("%1:%2").arg(localized(QStringLiteral("vorlanLibOperations"), QStringLiteral("Text")),
                                       GraphicNames::formattedTitle(stringValue()));
}

TextGraphic* TextGraphic::writeRTFToData(QByteArray& data) const
{
    // Appends, keeping whatever the array already holds.
    data.append(richTextData_);
    return const_cast<TextGraphic*>(this);
}

void TextGraphic::writeASCIIToData(QByteArray& data) const
{
    const QString text = stringValue();
    // A graphic with no characters adds nothing, not even the newline.
    if (text.isEmpty())
        return;
    data.append(Windows1252Encoding::encode(text));
    data.append('\n');
}

bool TextGraphic::writeRTFToText(RichText& text) const
{
    // Uses a reader of its own, so the shared objects keep their texts and the argument may itself
    // be one of them.
    RTFReader reader;
    text.text().append(reader.read(richTextData_));
    const int end = text.text().length();
    // The newline takes the attributes at the end of the text just added, so it continues that
    // text's style instead of bringing in another.
    text.text().append(QStringLiteral("\n"), text.text().attributesAt(end));
    return true;
}

void TextGraphic::setLink(Object* link)
{
    link_ = Ref<Object>(link);
    // Set for a null link too, so the flag says that a link is possible, not that link_ holds one.
    // The flag is what encodeWithCoder writes; link_ is not written there.
    mightBeLinked_ = true;
}

bool TextGraphic::canBeEditedBy(const Class* editor) const
{
    return GraphicCapabilities::can(editor, Capability::IsTextEffect);
}

Object* TextGraphic::defaultInspector()
{
    InspectorServices* controller = ApplicationServices::shared().inspector();
    return controller ? controller->textInspector() : nullptr;
}

Object* TextGraphic::firstInspector()
{
    return defaultInspector();
}

NSRect TextGraphic::extendedBounds() const
{
    NSRect rect = Graphic::extendedBounds();
    if (isFramed()) {
        // Makes room for the border, which stands 5 outside the left and top edges only: bounds of
        // 200 by 50 at (100, 100) become 205 by 55 at (95, 100). It must stay in step with
        // drawBorder, or parts of the border would be missed in redraws.
        rect.origin.x -= 5;
        rect.size.width += 5;
        rect.size.height += 5;
    }
    return rect;
}

void TextGraphic::setRotation(float)
{
    // The angle is ignored and the flag cleared, so a rotation set for a whole selection leaves
    // texts upright.
    g2Flags_.set(RotationSet, false);
}

// ---- Links

void TextGraphic::insertLinks(const QList<Ref<HTMLRecord>>* links, AttributedString& text, int offset)
{
    if (!links)
        return;
    for (const Ref<HTMLRecord>& record : *links) {
        // The chapter list can hold records of other kinds; those are skipped.
        const TextLinkRecord* link = dynamic_cast<const TextLinkRecord*>(record.get());
        if (!link)
            continue;
        const QString value = TextLinkRecord::HREF(link->HREF(), link->linksToThisDoc(), link->pageNumber(),
                                                   link->sourceAnchor(), link->destinationAnchor());
        // Record positions count from the start of the graphic's own text; the offset moves them
        // when that text stands inside a longer one.
        text.setLink({link->start() + offset, int(link->length())}, value);
    }
}

QList<Ref<HTMLRecord>> TextGraphic::linkListInRange(TextRange range, const AttributedString& text)
{
    QList<Ref<HTMLRecord>> list;
    // The location is clamped first because the room left for the length depends on it: location 5
    // and length 100 in a text of 20 give length 15.
    range.location = std::clamp(range.location, 0, text.length());
    range.length = std::clamp(range.length, 0, text.length() - range.location);
    int at = range.location;
    while (at < range.end()) {
        const TextRange run = text.linkRangeAt(at, range);
        const QString& value = text.attributesAt(at).link;
        if (!value.isEmpty()) {
            Ref<TextLinkRecord> record = TextLinkRecord::textLinkRecordFromString(value);
            // Positions are stored relative to the range: a link at 14 to 18 in a range starting
            // at 10 is recorded as start 4, length 4, and insertLinks with offset 10 puts it back
            // at 14.
            record->setStart(run.location - range.location);
            record->setLength(unsigned(run.length));
            list.append(record);
        }
        // A run without a link is passed over whole: one character at a time would find the same.
        at = std::max(run.end(), at + 1);
    }
    return list;
}

void TextGraphic::insertLinksIntoEditingText(RichText& text) const
{
    if (htmlRecord_)
        insertLinks(htmlRecord_->chapterList(), text.text(), 0);
}

void TextGraphic::retrieveLinksListFromText(const RichText& text)
{
    const QList<Ref<HTMLRecord>> links = linkListInRange(text.text().wholeRange(), text.text());
    // The links need a record to live in; none is made for a text without links.
    if (!htmlRecord_ && links.isEmpty())
        return;
    if (!htmlRecord_)
        htmlRecord_ = makeRef<HTMLRecord>();
    // An existing record is given a null list when the text has no links left, so that it does not
    // keep the links of the earlier text.
    htmlRecord_->setChapterList(links.isEmpty() ? nullptr : &links);
}

// ---- Creation

bool TextGraphic::createAtClick(Event* event, PageViewServices* view, float width)
{
    auto* page = dynamic_cast<View*>(view);
    if (!event || !view || !page)
        return false;
    // Waits for the button to be released and takes the position from there; without such an event
    // the press itself serves.
    Ref<Event> up = nextTrackingEvent(view->window(), NSLeftMouseUpMask);
    const NSPoint point = view->convertPointFromBase((up ? up.get() : event)->locationInWindow());
    // The height of 0 marks the box as not yet sized. The bounds are set even when the point
    // misses the page, so after false they mean nothing.
    bounds_ = NSMakeRect(point.x, point.y, width, 0);
    recalcOuterBounds();
    deselect();
    return NSPointInRect(point, page->bounds());
}

bool TextGraphic::create(Event* event, PageViewServices* view)
{
    // Narrower drags are taken as clicks: a hand rarely presses and releases at one point.
    constexpr float LeastDraggedWidth = 8;
    // Cleared before anything can fail, so the width of an earlier drag cannot reach the next
    // editor.
    draggedWidth_ = 0;
    if (!event || !view)
        return false;
    // The press has to be noted first, since createAtClick waits for the release and leaves only
    // that point, in bounds_.origin.
    const NSPoint press = view->convertPointFromBase(event->locationInWindow());
    if (!createAtClick(event, view, 0))
        return false;
    const NSPoint release = bounds_.origin;
    const float width = std::fabs(release.x - press.x);
    if (std::isfinite(width) && width >= LeastDraggedWidth) {
        draggedWidth_ = width;
        // Pages are y up, so the larger y is the top edge. A drag from (100, 500) to (300, 420)
        // gives a width of 200 and the origin (100, 500), whichever way it was drawn; one from x
        // 100 to 105 stays a click at the release point. The width goes into draggedWidth_ alone,
        // and bounds_ keeps width 0.
        bounds_.origin = NSMakePoint(std::min(press.x, release.x), std::max(press.y, release.y));
        recalcOuterBounds();
    }
    return true;
}

// ---- Drawing

bool TextGraphic::draw()
{
    DrawContext* context = DrawContext::current();
    // While editing, the editor shows the text.
    if (!context || isEmpty() || fe_)
        return true;
    // The border goes under the text here, but over it when DrawStatus is 1.
    if (isFramed() && DrawStatus != 1)
        drawBorder();
    RichText& text = drawText();
    // The text is read again for each drawing because the shared object may hold another graphic's
    // text. prepareDrawText comes after the reading and the frame, so that what a subclass sets
    // there is not overwritten.
    text.readRTF(richTextData_);
    text.setFrame(bounds_);
    text.setContainerWidth(0);
    prepareDrawText(text);
    text.draw(*context);
    if (DrawStatus == 1) {
        if (isFramed()) {
            drawBorder();
        } else {
            // A light grey frame one unit wide inside the bounds.
            const NSRect& b = bounds_;
            context->gsave();
            context->setgray(2.0 / 3);
            context->rectfill(b.origin.x, b.origin.y, b.size.width, 1);
            context->rectfill(b.origin.x, NSMaxY(b) - 1, b.size.width, 1);
            context->rectfill(b.origin.x, b.origin.y, 1, b.size.height);
            context->rectfill(NSMaxX(b) - 1, b.origin.y, 1, b.size.height);
            context->grestore();
        }
    }
    return true;
}

void TextGraphic::drawBorder()
{
    DrawContext* context = DrawContext::current();
    if (!context)
        return;
    context->gsave();
    context->setlinewidth(linewidth_);
    setLineColor();
    // Stands off the bounds by 5 on the left and at the top, while its right and bottom edges lie
    // on them.
    context->rectstroke(bounds_.origin.x - 5, bounds_.origin.y, bounds_.size.width + 5, bounds_.size.height + 5);
    context->grestore();
}

// ---- Archive

void TextGraphic::encodeWithCoder(Archiver& coder) const
{
    Graphic::encodeWithCoder(coder);
    const int length = int(richTextData_.size());
    // The length goes before the bytes because the reader must know how many to take; order and
    // types here must match the branch for version 400 and later in initWithCoder.
    coder.encodeValues("ic", length, std::int8_t(mightBeLinked_));
    coder.encodeArrayOfObjCType("c", length, richTextData_.constData());
}

void TextGraphic::initWithCoder(Unarchiver& coder)
{
    Graphic::initWithCoder(coder);
    // Asked for under this class's name, so that the version of a subclass does not decide how
    // this part is read.
    const int version = coder.versionForClassName(QStringLiteral("TextGraphic"));
    if (version < 1) {
        // The oldest archives hold a text object; its string is the text, in the user font and the
        // graphic's line colour. Only a string is taken at this place.
        const Ref<String> string = coder.decodeObjectOfClass<String>();
        RichText& text = measuringText();
        font_ = Font::userFontOfSize(-1);
        TextAttributes attributes;
        attributes.fontName = font_->fontName();
        attributes.fontSize = font_->pointSize();
        attributes.color = lineColor();
        text.text() = AttributedString(string ? string->string() : QString(), attributes);
        richTextData_ = text.RTF();
        return;
    }
    int length = 0;
    std::int8_t linked = 0;
    // The place of the link flag depends on the version: 420 has length and flag, then the bytes;
    // 350 has the length, the bytes, then the flag; 200 has no flag, and linked stays 0. Reading
    // in another order would put all that follows out of step.
    if (version < 400)
        coder.decodeValues("i", &length);
    else
        coder.decodeValues("ic", &length, &linked);
    richTextData_ = coder.decodeBytes(length);
    // isEmpty() tests for a null array, not for zero length, so an empty result is replaced by a
    // null one.
    if (richTextData_.isEmpty())
        richTextData_ = QByteArray();
    if (version >= 301 && version <= 399)
        coder.decodeValues("c", &linked);
    mightBeLinked_ = linked != 0;
    // For these versions the frame flag is cleared whatever Graphic read from the archive.
    if (version < 320)
        gFlags_.set(IsFramed, false);
}

// ---- Editing in place

bool TextGraphic::edit(Event* event, View* editView) { return TextGraphicEditing(*this).edit(event, editView); }
// A new TextGraphicEditing is made for each of these calls and gone after it, so anything that
// must last from one to the next has to live in the graphic.
void TextGraphic::prepareFieldEditor() { TextGraphicEditing(*this).prepare(); }
void TextGraphic::resignFieldEditor() { TextGraphicEditing(*this).resign(); }
void TextGraphic::textDidEndEditing(const Notification& notification) { TextGraphicEditing(*this).endEditing(notification); }
void TextGraphic::textViewFrameDidChange(TextView* editor) { TextGraphicEditing(*this).frameDidChange(editor); }

void TextGraphic::initializeFieldEditor(TextView& fieldEditor)
{
    // An editor that does not take drops is left as it is.
    if (auto* destination = dynamic_cast<DraggingDestination*>(&fieldEditor))
        for (const QString& type : {NSColorPboardType, WebURLPboardType, WebURLTitlePboardType})
            destination->registerForDraggedTypes({type});
}

// Only plain text graphics carry text links; their subclasses (dates, addresses) do not.
void TextGraphic::textViewDidChangeSelection(TextView* editor)
{
    // Selection changes from an editor other than the graphic's present one, or from one outside a
    // window, are ignored, so they cannot change what the inspector shows.
    if (!fe_ || fe_.get() != editor || !editor->window() || !isMemberOfClass(&TextGraphic::staticClass())) return;
    if (InspectorServices* inspector = ApplicationServices::shared().inspector()) inspector->showTextLink(editor);
}
void TextGraphic::textViewDidEditParagraphStyles(TextView* editor, const QString& name, const ParagraphStyleEdit& edit)
{
    // Once the graphic has let go of its editor, or when another editor reports, no undo step is
    // recorded against it.
    if (fe_ && fe_.get() == editor) TextEditingServices::shared().recordParagraphStyleEdit(this, pageView_, name, edit);
}
void TextGraphic::updateEditingViewRect(NSRect rect) { TextGraphicEditing(*this).redrawFromPage(rect); }
