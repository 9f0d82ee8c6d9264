/*
 * Edits attributed text on screen: keys, mouse presses, the pasteboard and named actions become
 * changes to the text held in text_, to the selected range, and to the typing attributes that the
 * next typed character will wear. Changes to the text or its attributes mostly end in
 * textDidChange, which refits the frame, redraws and tells the delegate; moves of the selection go
 * through setSelectedRange. No layout is kept: measuring, hit testing and drawing each build a
 * TextLayout for the current container width. Layout positions count down from the text's top
 * while the view's count up, and containerOrigin joins the two.
 */
#include "platform/appkit/text/TextView.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/menus/KeyEquivalent.h"
#include "platform/appkit/text/FontManager.h"
#include "platform/appkit/pasteboard/Pasteboard.h"
#include "platform/appkit/text/RTFReader.h"
#include "platform/appkit/text/RTFWriter.h"
#include "platform/appkit/text/TextEditingEnd.h"
#include "platform/appkit/text/TextLayout.h"
#include "platform/appkit/text/TextRuler.h"
#include "platform/appkit/views/Window.h"
#include "platform/dps/DrawContext.h"
#include <QApplication>
#include <algorithm>
#include <cmath>

QUILLO_DEFINE_CLASS(TextView, View)

namespace {

// The insertion point's width and the selection's grey.
constexpr float CaretWidth = 1;
constexpr double SelectionGray = 0.75;

// The apostrophe counts, so "don't" is one word to word moves, word deletion and double clicks,
// while "well-known" is two.
bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'\'';
}

// The editing keys of a Linux text field beyond the platform's own bindings: Ctrl with the arrows goes
// by words, Ctrl with Home and End to the ends of the text, Shift with Home and End extends the selection,
// Ctrl with Backspace and Delete takes a word. Empty for any other key.
QString linuxEditingAction(const Event& e)
{
    const QString& chars = e.charactersIgnoringModifiers();
    // Exactly one character is required, so at(0) below has something to read; combinations with
    // Alt are left for keyDown to pass on.
    if (chars.size() != 1 || (e.modifierFlags() & NSAlternateKeyMask))
        return {};
    // Ctrl is read from the command flag, the same flag that keyDown tests to keep shortcuts from
    // being typed.
    const bool control = e.modifierFlags() & NSCommandKeyMask;
    const QString extend = (e.modifierFlags() & NSShiftKeyMask) ? QStringLiteral("AndModifySelection") : QString();
    switch (chars.at(0).unicode()) {
    // Without Ctrl the answer is empty, even with Shift held, so keyDown hands plain arrows on to
    // interpretKeyEvents.
    case NSLeftArrowFunctionKey: return control ? QStringLiteral("moveWordLeft") + extend : QString();
    case NSRightArrowFunctionKey: return control ? QStringLiteral("moveWordRight") + extend : QString();
    case NSHomeFunctionKey:
        return (control ? QStringLiteral("moveToBeginningOfDocument") : QStringLiteral("moveToBeginningOfLine")) + extend;
    case NSEndFunctionKey:
        return (control ? QStringLiteral("moveToEndOfDocument") : QStringLiteral("moveToEndOfLine")) + extend;
    // Backspace is accepted under two codes. Shift is ignored here: extend is not appended to a
    // deletion.
    case NSBackspaceCharacter: case 0x08: return control ? QStringLiteral("deleteWordBackward") : QString();
    case NSDeleteFunctionKey: return control ? QStringLiteral("deleteWordForward") : QString();
    default: return {};
    }
}

// Where a move by one word from index lands: over the spaces and punctuation first, then the word.
int wordBoundary(const QString& string, int index, int direction)
{
    const int length = int(string.size());
    if (direction < 0) {
        // In "one, two" a move left from 8 stops at 5, the start of "two"; the next one crosses
        // the space and the comma to 3 and then "one" to 0.
        while (index > 0 && !isWordCharacter(string.at(index - 1)))
            --index;
        while (index > 0 && isWordCharacter(string.at(index - 1)))
            --index;
    } else {
        // The mirror of the case above: in "one, two" a move right from 3 crosses the comma and
        // the space to 5 and ends at 8. Both loops stop at the text's end.
        while (index < length && !isWordCharacter(string.at(index)))
            ++index;
        while (index < length && isWordCharacter(string.at(index)))
            ++index;
    }
    return index;
}

}

TextView::TextView(NSRect frame) : View(frame)
{
    registerActions();
}

// The names tie the commands to their callers: performKeyEquivalent looks up some of them through
// performAction, so a name changed here must be changed in its key table too.
void TextView::registerActions()
{
    addAction(QStringLiteral("cut"), [this](Object*) { cut(); });
    addAction(QStringLiteral("copy"), [this](Object*) { copy(); });
    addAction(QStringLiteral("paste"), [this](Object*) { paste(); });
    addAction(QStringLiteral("delete"), [this](Object*) { deleteSelection(); });
    addAction(QStringLiteral("selectAll"), [this](Object*) { selectAll(); });
    addAction(QStringLiteral("enterSelection"), [this](Object*) { enterSelection(); });
    // A second name for the same command as enterSelection.
    addAction(QStringLiteral("doFindSelection"), [this](Object*) { enterSelection(); });
    addAction(QStringLiteral("jumpToSelection"), [this](Object*) { jumpToSelection(); });
    addAction(QStringLiteral("changeFont"), [this](Object*) { changeFont(); });
    addAction(QStringLiteral("underline"), [this](Object*) { toggleUnderline(); });
    addAction(QStringLiteral("unscript"), [this](Object*) { unscript(); });
    addAction(QStringLiteral("alignLeft"), [this](Object*) { setAlignment(TextAttributes::Left); });
    addAction(QStringLiteral("alignCenter"), [this](Object*) { setAlignment(TextAttributes::Center); });
    addAction(QStringLiteral("alignRight"), [this](Object*) { setAlignment(TextAttributes::Right); });
    addAction(QStringLiteral("alignJustified"), [this](Object*) { setAlignment(TextAttributes::Justified); });
}

// ---- Key equivalents

bool TextView::performKeyEquivalent(Event* event)
{
    // Only the text with the keyboard focus takes these shortcuts; otherwise Ctrl+C could copy
    // from a text the user is not in.
    if (!window() || window()->firstResponder() != this) return View::performKeyEquivalent(event);
    static const std::pair<const char*, const char*> keys[] = {
        {"Ctrl+A", "selectAll"}, {"Ctrl+C", "copy"}, {"Ctrl+X", "cut"}, {"Ctrl+V", "paste"}, {"Ctrl+E", "enterSelection"}};
    // The first matching entry decides, and its action's result is returned as the answer.
    for (const auto& [key, action] : keys)
        if (KeyEquivalent::fromText(QString::fromLatin1(key)).matches(event)) return performAction(QString::fromLatin1(action), this);
    return false;
}

// ---- Finding

namespace {
// One taker serves all text views. Being a static inside the function, it is built on first use,
// so it can be set before any view exists.
TextView::FindStringTaker& findStringTaker()
{
    static TextView::FindStringTaker taker;
    return taker;
}
}

void TextView::setFindStringTaker(FindStringTaker taker)
{
    findStringTaker() = std::move(taker);
}

void TextView::enterSelection()
{
    // Without a selection or a taker there is nothing to hand over, and calling an empty
    // std::function would throw.
    if (selection_.length == 0 || !findStringTaker()) {
        Application::beep();
        return;
    }
    findStringTaker()(string().mid(selection_.location, selection_.length));
}

void TextView::jumpToSelection()
{
    scrollRangeToVisible(selection_);
}

// The lines from the range's start to its end, as wide as the text.
void TextView::scrollRangeToVisible(TextRange range)
{
    // The layout is built with the same width as in drawRect, so the caret places match what is on
    // screen.
    TextLayout layout(text_.text(), containerWidth());
    // Both ends are clamped to the text, so a range reaching past it still gives a place to scroll
    // to.
    const NSRect first = layout.caretRect(std::clamp(range.location, 0, text_.text().length()));
    const NSRect last = layout.caretRect(std::clamp(range.end(), 0, text_.text().length()));
    const NSPoint origin = containerOrigin();
    const float top = std::min(first.origin.y, last.origin.y);
    const float bottom = std::max(NSMaxY(first), NSMaxY(last));
    // Equal caret tops mean that both ends stand on one line, and only the stretch between them is
    // shown. A range over several lines takes the full container width, as its middle lines may
    // reach further than either end.
    const float left = first.origin.y == last.origin.y ? std::min(first.origin.x, last.origin.x) : 0;
    const float right = first.origin.y == last.origin.y ? std::max(first.origin.x, last.origin.x) + CaretWidth : containerWidth();
    // The rectangle's origin is its lower edge, so the larger layout value is subtracted: with
    // origin.y at 190, lines from 20 to 40 give a rectangle at y 150, 20 high.
    scrollRectToVisible(NSMakeRect(origin.x + left, origin.y - bottom, right - left, bottom - top));
}

// ---- The text

void TextView::setString(const QString& string)
{
    // The new string wears the current typing attributes throughout. They are set again on the
    // next line because the whole AttributedString has just been replaced.
    text_.text() = AttributedString(string, typing_);
    text_.text().setTypingAttributes(typing_);
    selection_ = {int(string.size()), 0};
    textDidChange();
}

void TextView::clearWithTypingFont(const Font& font)
{
    // Starting from default attributes drops the earlier colour, underline and alignment; only the
    // given font is carried over.
    typing_ = TextAttributes();
    typing_.fontName = font.fontName();
    typing_.fontSize = font.pointSize();
    text_.text() = AttributedString(QString(), typing_);
    text_.text().setTypingAttributes(typing_);
    selection_ = {0, 0};
    textDidChange();
}

void TextView::replaceWithRTF(QByteArrayView rtf)
{
    text_.readRTF(rtf);
    // Plain text wears one set of attributes throughout, so whatever was read is flattened to that
    // of its first character. typing_ must be set first, as the edit copies from it.
    if (!richText_) {
        typing_ = text_.text().attributesAt(0);
        text_.text().editAttributes(text_.text().wholeRange(), [this](TextAttributes& a) { a = typing_; });
    }
    selection_ = {0, 0};
    // Comes after the selection is reset, since it reads the attributes at the selection's place.
    takeTypingAttributesFromSelection();
    textDidChange();
}

void TextView::setSelectedRange(TextRange range)
{
    const int length = text_.text().length();
    // The location is clamped first because the room left for the length depends on it. In a text
    // of 10 characters {8, 5} becomes {8, 2}, and {12, 3} becomes {10, 0}.
    range.location = std::clamp(range.location, 0, length);
    range.length = std::clamp(range.length, 0, length - range.location);
    selection_ = range;
    // Must come before the font panel is told: with no selection, font() answers from typing_.
    takeTypingAttributesFromSelection();
    showFontInFontPanel();
    redisplay();
    updateRuler();
    if (delegate_) delegate_->textViewDidChangeSelection(this);
}

// The font panel shows the font of what the user is editing.
void TextView::showFontInFontPanel(bool becomingFirstResponder) const
{
    // The flag stands in for the focus test during becomeFirstResponder, when the window may not
    // name this view yet.
    if (usesFontPanel_ && window() && (becomingFirstResponder || window()->firstResponder() == this))
        FontManager::shared().setSelectedFont(font(), false);
}

// Typing after a character takes its attributes; at the start, those of the first character.
void TextView::takeTypingAttributesFromSelection()
{
    const AttributedString& text = text_.text();
    // An empty text has no character to ask, so it keeps the typing attributes itself; the editing
    // methods store them there for this reason.
    if (text.isEmpty()) {
        typing_ = text.typingAttributes();
        return;
    }
    // An insertion point at 5 takes character 4, a selection starting at 5 takes character 5, and
    // an insertion point at 0 takes character 0.
    const int at = selection_.length > 0 || selection_.location == 0 ? selection_.location : selection_.location - 1;
    typing_ = text.attributesAt(std::min(at, text.length() - 1));
}

// ---- Commands

Ref<Font> TextView::font() const
{
    // For a selection of mixed fonts this is the font of its first character.
    const TextAttributes& a = selection_.length > 0 ? text_.text().attributesAt(selection_.location) : typing_;
    return Font::fontWithName(a.fontName, a.fontSize);
}

void TextView::editSelectedAttributes(const std::function<void(TextAttributes&)>& edit)
{
    AttributedString& text = text_.text();
    // The edit runs on the typing attributes as well as on the stored ones, so it must work on
    // whatever attributes it is handed and not count on being called once.
    edit(typing_);
    if (!richText_) {
        text.editAttributes(text.wholeRange(), edit);
        text.setTypingAttributes(typing_);
    } else if (selection_.length > 0) {
        // With only an insertion point in a rich text that isn't empty, no stored character
        // changes: the edit lives in typing_ until something is typed.
        text.editAttributes(selection_, edit);
    } else if (text.isEmpty()) {
        text.setTypingAttributes(typing_);
    }
    textDidChange();
}

void TextView::setFont(const Font& font)
{
    const QString name = font.fontName();
    const float size = font.pointSize();
    editSelectedAttributes([&](TextAttributes& a) {
        a.fontName = name;
        a.fontSize = size;
    });
}

void TextView::setAlignment(int alignment)
{
    AttributedString& text = text_.text();
    typing_.alignment = alignment;
    // Unlike in editSelectedAttributes, a bare insertion point is passed on too, as a range of
    // length 0 at its place.
    const TextRange range = richText_ ? selection_ : text.wholeRange();
    if (text.isEmpty())
        text.setTypingAttributes(typing_);
    else
        text.setAlignment(range, alignment);
    textDidChange();
}

TextAttributes TextView::selectedParagraphAttributes() const
{
    const AttributedString& text = text_.text();
    if (text.isEmpty()) return typing_;
    const int at = std::min(selection_.location, text.length());
    // The insertion point after a final line break stands in an empty last paragraph: the typing one.
    if (at == text.length() && text.string().endsWith(QLatin1Char('\n'))) return typing_;
    return text.attributesAt(at);
}

namespace {

// Paragraphs count from 0, by the line breaks before the index: in "a\nb\nc" index 4 has two
// before it and so stands in paragraph 2.
int paragraphNumberAt(const AttributedString& text, int index)
{
    return int(text.string().left(std::clamp(index, 0, text.length())).count(QLatin1Char('\n')));
}

// The paragraphs from the numbered one to the one holding the last index, each with the attributes of
// its first character.
QList<TextAttributes> paragraphStyles(const AttributedString& text, int firstParagraph, int lastIndex)
{
    QList<TextAttributes> styles;
    for (TextRange paragraph = text.paragraphRange(firstParagraph); paragraph.length > 0;) {
        styles.append(text.attributesAt(paragraph.location));
        const int next = paragraph.end();
        // Stops once the next paragraph starts after the last index or at the text's end. With
        // paragraphs starting at 0, 3 and 6 and a last index of 4, the first two are collected.
        if (next > lastIndex || next >= text.length()) break;
        paragraph = text.paragraphRangeAt(next);
    }
    return styles;
}

}

ParagraphStyleEdit TextView::editSelectedParagraphs(const std::function<void(TextAttributes&)>& edit)
{
    AttributedString& text = text_.text();
    const TextRange touched = richText_ ? selection_ : text.wholeRange();
    // The last index is inclusive: {5, 3} gives 7, so a selection that ends just after a line
    // break leaves the next paragraph out. A bare insertion point {5, 0} gives 5, its own place.
    const int lastIndex = std::max(touched.location, touched.end() - 1);
    ParagraphStyleEdit record;
    // The number, the old styles and the old typing attributes must all be taken before the edit
    // runs, or the record would hold the changed ones.
    record.firstParagraph = paragraphNumberAt(text, touched.location);
    record.before = paragraphStyles(text, record.firstParagraph, lastIndex);
    record.typingBefore = typing_;
    edit(typing_);
    if (text.isEmpty())
        text.setTypingAttributes(typing_);
    else
        text.editParagraphs(touched, edit);
    // The edit is handed only attributes and the characters stay, so the same first paragraph and
    // last index name the same paragraphs as before.
    record.after = paragraphStyles(text, record.firstParagraph, lastIndex);
    record.typingAfter = typing_;
    textDidChange();
    updateRuler();
    // The record fits setParagraphStyles: before with typingBefore puts the old styles back, and
    // after with typingAfter applies the new ones again.
    return record;
}

void TextView::setParagraphStyles(int firstParagraph, const QList<TextAttributes>& styles, const TextAttributes& typing)
{
    AttributedString& text = text_.text();
    // Only the paragraph style is asked of the given attributes, here and for each paragraph
    // below, instead of assigning them whole.
    typing_.takeParagraphStyle(typing);
    if (text.isEmpty())
        text.setTypingAttributes(typing_);
    TextRange paragraph = text.paragraphRange(firstParagraph);
    // The styles are dealt out one to a paragraph, in order from the first. If the text has fewer
    // paragraphs than there are styles, the rest are ignored.
    for (const TextAttributes& style : styles) {
        if (paragraph.length == 0) break;
        text.editAttributes(paragraph, [&](TextAttributes& a) { a.takeParagraphStyle(style); });
        const int next = paragraph.end();
        if (next >= text.length()) break;
        paragraph = text.paragraphRangeAt(next);
    }
    textDidChange();
    updateRuler();
}

TextView::~TextView()
{
    // The ruler is reference counted and a superview may keep it alive, while it holds only a
    // plain pointer back to this text. Clearing that pointer keeps it from reaching a destroyed
    // view.
    if (ruler_) {
        ruler_->setClient(nullptr);
        ruler_->removeFromSuperview();
    }
}

TextRuler* TextView::ruler()
{
    // Made on first request and then kept, so hiding and showing use the same ruler.
    if (!ruler_) ruler_ = makeRef<TextRuler>(this);
    return ruler_.get();
}

void TextView::toggleRuler()
{
    rulerVisible_ = !rulerVisible_;
    // Called only so that the ruler exists. It is not placed in a window here, and updateRuler
    // does nothing until it stands in one.
    if (rulerVisible_) ruler();
    updateRuler();
}

void TextView::updateRuler()
{
    if (rulerVisible_ && ruler_ && ruler_->window()) {
        ruler_->display();
        ruler_->window()->flushWindow();
    }
}

void TextView::setTextColor(const Ref<Color>& color)
{
    editSelectedAttributes([&](TextAttributes& a) { a.color = color; });
}

void TextView::toggleUnderline()
{
    // The first selected character decides, and the answer is worked out once before the edit.
    // Flipping inside the edit would turn each stretch of a mixed selection its own way instead of
    // making it uniform.
    const bool underline = !(selection_.length > 0 ? text_.text().attributesAt(selection_.location) : typing_).underline;
    editSelectedAttributes([underline](TextAttributes& a) { a.underline = underline; });
}

void TextView::unscript()
{
    editSelectedAttributes([](TextAttributes& a) { a.superscript = 0; });
}

void TextView::changeFont()
{
    // The conversion runs separately on each set of attributes, so a selection of mixed fonts has
    // each one converted from itself; setFont, in contrast, gives them all one font.
    editSelectedAttributes([](TextAttributes& a) {
        const Ref<Font> converted = FontManager::shared().convertFont(Font(a.fontName, a.fontSize));
        a.fontName = converted->fontName();
        a.fontSize = converted->pointSize();
    });
}

void TextView::selectAll()
{
    setSelectedRange(text_.text().wholeRange());
}

void TextView::copy()
{
    if (selection_.length == 0)
        return;
    Pasteboard* board = Pasteboard::general();
    const AttributedString part = text_.text().attributedSubstring(selection_);
    if (richText_) {
        // The types are declared before their data is set, as a pasteboard requires. Rich text is
        // offered in both forms, so that a receiver taking only plain strings can still use it.
        board->declareTypes({NSRTFPboardType, NSStringPboardType}, nullptr);
        board->setData(RTFWriter::write(part), NSRTFPboardType);
    } else {
        board->declareTypes({NSStringPboardType}, nullptr);
    }
    board->setString(part.string(), NSStringPboardType);
}

void TextView::cut()
{
    if (!editable_ || selection_.length == 0)
        return;
    copy();
    deleteSelection();
}

void TextView::paste()
{
    if (!editable_)
        return;
    Pasteboard* board = Pasteboard::general();
    // RTF is preferred, but only in a rich text. A plain one goes on to the string below, which
    // insertText dresses in the typing attributes.
    if (richText_ && !board->availableTypeFromArray({NSRTFPboardType}).isEmpty()) {
        RTFReader reader;
        const AttributedString pasted = reader.read(board->dataForType(NSRTFPboardType));
        AttributedString& text = text_.text();
        // The text is rebuilt from the part before the selection, the pasted part and the part
        // after it. With {3, 2} selected in 10 characters, the first 3 and the last 5 are kept,
        // and 4 pasted ones leave the insertion point at 7. The selection must stay unchanged
        // until the last part has been cut out.
        AttributedString result = text.attributedSubstring({0, selection_.location});
        result.append(pasted);
        result.append(text.attributedSubstring({selection_.end(), text.length() - selection_.end()}));
        text = result;
        selection_ = {selection_.location + pasted.length(), 0};
        takeTypingAttributesFromSelection();
        textDidChange();
        return;
    }
    if (!board->availableTypeFromArray({NSStringPboardType}).isEmpty())
        insertText(board->stringForType(NSStringPboardType));
}

void TextView::deleteSelection()
{
    if (editable_ && selection_.length > 0)
        replaceSelection(QString());
}

// ---- Set-up

void TextView::setRichText(bool flag)
{
    richText_ = flag;
    // Leaving rich text flattens the whole text to its first character's attributes, as
    // replaceWithRTF does for a plain text.
    if (!flag && !text_.text().isEmpty()) {
        typing_ = text_.text().attributesAt(0);
        text_.text().editAttributes(text_.text().wholeRange(), [this](TextAttributes& a) { a = typing_; });
    }
}

float TextView::containerWidth() const
{
    // When the width follows the view, the inset comes off both sides: a frame 300 wide with an
    // inset of 5 gives lines of 290.
    return tracksWidth_ ? frame().size.width - 2 * inset_.width : containerWidth_;
}

void TextView::sizeToFit()
{
    TextLayout layout(text_.text(), containerWidth());
    const NSRect used = layout.usedRect();
    NSRect frame = this->frame();
    // The top edge stays where it is: in an unflipped superview that is the frame's maximum y.
    const bool superFlipped = superview() && superview()->isFlipped();
    const float top = superFlipped ? frame.origin.y : NSMaxY(frame);
    if (horizontallyResizable_) {
        // Room for the insertion point is added, so it still fits inside the frame after the last
        // character of the widest line.
        const float wanted = std::ceil(used.origin.x + used.size.width) + CaretWidth + 2 * inset_.width;
        // std::clamp needs its lower limit not to exceed the upper one. Taking the larger of the
        // two sizes as the upper limit ensures that, and lets the minimum win if the maximum is
        // smaller.
        frame.size.width = std::clamp(wanted, minSize_.width, std::max(minSize_.width, maxSize_.width));
    }
    if (verticallyResizable_) {
        float lines = 0;
        for (const TextLayout::Line& line : layout.lines())
            lines = std::max(lines, line.top + line.height);
        const float wanted = std::ceil(lines) + 2 * inset_.height;
        frame.size.height = std::clamp(wanted, minSize_.height, std::max(minSize_.height, maxSize_.height));
    }
    // In an unflipped superview the origin is the lower edge, so it moves down as the text grows:
    // with the top at 500, a height going from 40 to 60 takes y from 460 to 440.
    frame.origin.y = superFlipped ? top : top - frame.size.height;
    // An unchanged frame is not set again, which saves the work of setFrame after edits that don't
    // alter the size.
    if (frame != this->frame())
        setFrame(frame);
}

void TextView::setFrame(NSRect frame)
{
    // The old frame is read before the base class replaces it; the delegate hears only of a real
    // change.
    const NSRect old = this->frame();
    View::setFrame(frame);
    if (old != frame && delegate_)
        delegate_->textViewFrameDidChange(this);
}

QList<NSRect> TextView::stripsUncoveredSince(NSRect before) const
{
    QList<NSRect> strips;
    if (NSIsEmptyRect(before))
        return strips;
    const NSRect now = frame();
    // A strip starts at the new edge and has the old frame's full size, so it may reach beyond
    // what was uncovered. A frame that shrinks from 100 to 80 wide at x 0 gives a strip from 80 to
    // 180.
    if (now.size.width < before.size.width)
        strips.append(NSMakeRect(NSMaxX(now), before.origin.y, before.size.width, before.size.height));
    if (now.size.height < before.size.height) {
        // In a flipped superview the bottom edge is the frame's maximum y.
        const bool flipped = superview() && superview()->isFlipped();
        const float y = flipped ? NSMaxY(now) : now.origin.y - before.size.height;
        strips.append(NSMakeRect(before.origin.x, y, before.size.width, before.size.height));
    }
    return strips;
}

void TextView::endEditing(int movement)
{
    // The delegate may move the focus while it handles the end, which brings resignFirstResponder
    // back here; the flag keeps one end from being reported twice.
    if (ending_ || !delegate_)
        return;
    ending_ = true;
    // The delegate may let go of its last reference to this view during the call, and ending_ is
    // still written afterwards.
    Ref<TextView> keep(this);
    Notification notice{QString::fromLatin1(NSTextDidEndEditingNotification), this,
                        {{QString::fromLatin1(NSTextMovementKey), movement}}};
    delegate_->textDidEndEditing(notice);
    ending_ = false;
}

// ---- Responder

bool TextView::becomeFirstResponder()
{
    redisplay();
    showFontInFontPanel(true);
    // The input method is reached through the Qt application object, so it is left alone when
    // there is none.
    if (QApplication::instance())
        QGuiApplication::inputMethod()->update(Qt::ImEnabled | Qt::ImCursorRectangle);
    return true;
}

bool TextView::resignFirstResponder()
{
    // Text still being composed is dropped, not inserted, when the focus goes.
    composing_.clear();
    // This movement tells the delegate that no Return, Tab or Backtab ended the editing.
    endEditing(NSIllegalTextMovement);
    redisplay();
    return true;
}

void TextView::keyDown(Event* event)
{
    if (event && event->type() == NSKeyDown) {
        // These keys are tried first because many of them hold Ctrl, and the modifier test below
        // would send them to the base class.
        if (const QString action = linuxEditingAction(*event); !action.isEmpty()) {
            doCommandBySelector(action);
            return;
        }
    }
    if (!event || (event->modifierFlags() & (NSCommandKeyMask | NSAlternateKeyMask))) {
        View::keyDown(event);
        return;
    }
    // Comes back through insertText for typed characters and through doCommandBySelector for
    // editing keys.
    interpretKeyEvents({Ref<Event>(event)});
}

void TextView::insertText(const QString& text)
{
    if (!editable_)
        return;
    // Committed text takes the place of what was being composed, so the provisional text must go
    // before the redraw or both would show.
    composing_.clear();
    replaceSelection(text);
}

void TextView::setComposingText(const QString& text)
{
    // Kept apart from text_, which stays unchanged until insertText; drawRect shows it in a copy.
    composing_ = text;
    redisplay();
}

void TextView::replaceSelection(const QString& inserted)
{
    AttributedString& text = text_.text();
    const TextAttributes typing = typing_;
    text.replaceCharacters(selection_, inserted);
    if (!inserted.isEmpty()) {
        text.editAttributes({selection_.location, int(inserted.size())}, [&typing](TextAttributes& a) {
            // Alignment belongs to the paragraph, so the inserted characters keep the one they got
            // on insertion while all else comes from the typing attributes.
            const int alignment = a.alignment;
            a = typing;
            a.alignment = alignment;
        });
    }
    // After the last character is deleted the empty text holds the typing attributes, so typing
    // goes on in the same font.
    if (text.isEmpty())
        text.setTypingAttributes(typing);
    selection_ = {selection_.location + int(inserted.size()), 0};
    typing_ = typing;
    textDidChange();
}

void TextView::doCommandBySelector(const QString& action)
{
    const int length = text_.text().length();
    if (action == QLatin1String("insertNewline")) {
        // A field editor ends editing on Return and Tab and tells the delegate which key it was;
        // other texts insert the character.
        if (fieldEditor_)
            endEditing(NSReturnTextMovement);
        else
            insertText(QStringLiteral("\n"));
    } else if (action == QLatin1String("insertTab")) {
        if (fieldEditor_)
            endEditing(NSTabTextMovement);
        else
            insertText(QStringLiteral("\t"));
    } else if (action == QLatin1String("insertBacktab")) {
        if (fieldEditor_)
            endEditing(NSBacktabTextMovement);
    } else if (action == QLatin1String("deleteBackward")) {
        // A deletion without a selection first selects the neighbour, {4, 1} for an insertion
        // point at 5. At the text's start nothing is selected, and deleteSelection does nothing.
        if (selection_.length == 0 && selection_.location > 0)
            selection_ = {selection_.location - 1, 1};
        deleteSelection();
    } else if (action == QLatin1String("deleteForward")) {
        if (selection_.length == 0 && selection_.location < length)
            selection_.length = 1;
        deleteSelection();
    } else if (action == QLatin1String("deleteWordBackward") || action == QLatin1String("deleteWordForward")) {
        if (selection_.length == 0) {
            const bool back = action == QLatin1String("deleteWordBackward");
            // In "one two" with the insertion point at 7, deleting back finds the boundary 4 and
            // selects {4, 3}. An existing selection is deleted as it is, with no word looked up.
            const int other = wordBoundary(string(), selection_.location, back ? -1 : 1);
            selection_ = back ? TextRange{other, selection_.location - other} : TextRange{selection_.location, other - selection_.location};
        }
        deleteSelection();
    } else if (action.startsWith(QLatin1String("move")) || action.startsWith(QLatin1String("scrollTo"))) {
        moveSelection(action);
    } else if (action == QLatin1String("cancelOperation")) {
        cancelEditing();
    } else {
        View::doCommandBySelector(action);
    }
}

// Escape ends editing as a click elsewhere does: the first view around the text that takes the keys
// (the page) takes them, or the window.
void TextView::cancelEditing()
{
    Window* window = this->window();
    if (!delegate_ || !window)
        return;
    View* keys = superview();
    while (keys && !keys->acceptsFirstResponder())
        keys = keys->superview();
    // Taking the focus away leads to resignFirstResponder, which reports the end of editing. If no
    // view around the text accepts the keys, or the change is refused, the window itself gets
    // them.
    if (!keys || !window->makeFirstResponder(keys))
        window->makeFirstResponder(nullptr);
}

// Arrow keys move the insertion point (with Shift they extend the selection from its anchor); Home and
// End go to the start and end of the line.
void TextView::moveSelection(const QString& action)
{
    const bool extend = action.endsWith(QLatin1String("AndModifySelection"));
    const int length = text_.text().length();
    // The moving end is the one the last extension moved (the end of a selection made otherwise); the
    // other stays as the anchor.
    const bool headAtStart = selection_.length > 0 && extendedHead_ == selection_.location;
    // For the selection {3, 4}, a last moved end of 3 makes 7 the anchor and 3 the moving end;
    // otherwise 3 is the anchor and 7 moves.
    const int anchor = headAtStart ? selection_.end() : selection_.location;
    int head = headAtStart ? selection_.location : selection_.end();
    TextLayout layout(text_.text(), containerWidth());
    auto lineMove = [&](int direction) {
        // Probes one unit above or below the caret at the same x and asks the layout which
        // character is there. Above the first line the move goes to the text's start, below the
        // last one to its end.
        const NSRect caret = layout.caretRect(head);
        const float y = direction < 0 ? caret.origin.y - 1 : NSMaxY(caret) + 1;
        if (y < 0)
            return 0;
        const int line = layout.lineOfIndex(head);
        if (direction > 0 && line + 1 >= layout.lines().size())
            return length;
        return layout.indexAt(NSMakePoint(caret.origin.x, y));
    };
    auto lineStart = [&] {
        const int line = layout.lineOfIndex(head);
        return line >= 0 ? layout.lines()[line].start : 0;
    };
    auto lineEnd = [&] {
        const int line = layout.lineOfIndex(head);
        // If a line's end is also the next line's start, say 10, the insertion point at 10 would
        // show on the next line, so the end becomes 9. A line that ends before the next one starts
        // keeps its own end.
        int end = line >= 0 ? layout.lines()[line].end : length;
        // A wrapped line ends before the first character of the next one.
        if (line >= 0 && line + 1 < layout.lines().size() && end >= layout.lines()[line + 1].start)
            end = std::max(layout.lines()[line].start, layout.lines()[line + 1].start - 1);
        return end;
    };
    // Names are matched by their beginnings, so one branch serves both the plain and the extending
    // form. Without extending, left and right on a selection only collapse it: {3, 4} goes to 3 or
    // to 7.
    if (action.startsWith(QLatin1String("moveLeft")))
        head = !extend && selection_.length > 0 ? selection_.location : std::max(0, head - 1);
    else if (action.startsWith(QLatin1String("moveRight")))
        head = !extend && selection_.length > 0 ? selection_.end() : std::min(length, head + 1);
    else if (action.startsWith(QLatin1String("moveWordLeft")))
        head = wordBoundary(string(), !extend && selection_.length > 0 ? selection_.location : head, -1);
    else if (action.startsWith(QLatin1String("moveWordRight")))
        head = wordBoundary(string(), !extend && selection_.length > 0 ? selection_.end() : head, 1);
    else if (action.startsWith(QLatin1String("moveToBeginningOfDocument")))
        head = 0;
    else if (action.startsWith(QLatin1String("moveToEndOfDocument")))
        head = length;
    else if (action.startsWith(QLatin1String("moveToBeginningOfLine")))
        head = lineStart();
    else if (action.startsWith(QLatin1String("moveToEndOfLine")))
        head = lineEnd();
    else if (action.startsWith(QLatin1String("moveUp")))
        head = lineMove(-1);
    else if (action.startsWith(QLatin1String("moveDown")))
        head = lineMove(1);
    else if (action == QLatin1String("scrollToBeginningOfDocument"))
        head = lineStart();
    else if (action == QLatin1String("scrollToEndOfDocument"))
        head = lineEnd();
    if (extend) {
        setSelectedRange({std::min(anchor, head), std::abs(head - anchor)});
        // Remembered so that the next extension can tell which end is moving.
        extendedHead_ = head;
    } else {
        setSelectedRange({head, 0});
    }
}

NSPoint TextView::containerOrigin() const
{
    // The text's top left corner in the view, whose y counts up: bounds 200 high with an inset of
    // 10 put it at y 190.
    return NSMakePoint(inset_.width, bounds().size.height - inset_.height);
}

int TextView::indexAtPoint(NSPoint point) const
{
    const NSPoint origin = containerOrigin();
    TextLayout layout(text_.text(), containerWidth());
    // Turns y over to count down from the text's top: with the origin at 190, a point at y 150
    // lies 40 down.
    return layout.indexAt(NSMakePoint(point.x - origin.x, origin.y - point.y));
}

// A press places the insertion point, Shift extends the selection, a double click selects a word;
// dragging selects from the press to the pointer.
void TextView::mouseDown(Event* event)
{
    if (!event)
        return;
    if (Window* window = this->window(); window && window->firstResponder() != this)
        window->makeFirstResponder(this);
    const QString& string = text_.string();
    const int pressed = indexAtPoint(convertPointFromView(event->locationInWindow(), nullptr));
    int anchor = (event->modifierFlags() & NSShiftKeyMask) ? selection_.location : pressed;
    // The word grows both ways from the pressed place, by the same characters as in word moves.
    // Between two characters that belong to no word it stays empty, leaving an insertion point. No
    // drag follows.
    if (event->clickCount() >= 2) {
        int start = pressed, end = pressed;
        while (start > 0 && isWordCharacter(string.at(start - 1)))
            --start;
        while (end < string.size() && isWordCharacter(string.at(end)))
            ++end;
        setSelectedRange({start, end - start});
        return;
    }
    setSelectedRange({std::min(anchor, pressed), std::abs(pressed - anchor)});
    Window* window = this->window();
    if (!window)
        return;
    // The loop below handles events before mouseDown returns, and the delegate is called on each
    // change, so the view might otherwise be released while still in use.
    Ref<TextView> keep(this);
    while (Ref<Event> next = window->nextEventMatchingMask(NSLeftMouseDraggedMask | NSLeftMouseUpMask)) {
        const int at = indexAtPoint(convertPointFromView(next->locationInWindow(), nullptr));
        // The smaller index becomes the start, so dragging back past the anchor works: anchor 5
        // and pointer 2 give {2, 3}. The release is handled here too, before the loop ends, so its
        // place counts.
        setSelectedRange({std::min(anchor, at), std::abs(at - anchor)});
        if (next->type() == NSLeftMouseUp)
            break;
    }
}

void TextView::resetCursorRects()
{
    addCursorRect(visibleRect(), QCursor(Qt::IBeamCursor));
}

bool TextView::isShowingCaret() const
{
    return window() && window()->firstResponder() == this;
}

NSRect TextView::caretRectInBase() const
{
    TextLayout layout(text_.text(), containerWidth());
    const NSRect caret = layout.caretRect(selection_.end());
    const NSPoint origin = containerOrigin();
    // The caret's lower edge becomes the rectangle's origin, because the view's y counts up.
    // Converting to a null view gives window coordinates.
    const NSRect inView = NSMakeRect(origin.x + caret.origin.x, origin.y - NSMaxY(caret), CaretWidth, caret.size.height);
    return convertRectToView(inView, nullptr);
}

// ---- Drawing

void TextView::textDidChange()
{
    // The frame is refitted before the redraw, so the text is drawn at its new size.
    sizeToFit();
    redisplay();
    // Keeps the input method's own window beside the insertion point as the text moves it.
    if (QApplication::instance() && isShowingCaret())
        QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
    if (delegate_) delegate_->textViewDidChangeSelection(this);
}

void TextView::redisplay()
{
    if (!window() || !superview())
        return;
    display();
    window()->flushWindow();
}

void TextView::drawRect(NSRect rect)
{
    DrawContext* context = DrawContext::current();
    if (!context)
        return;
    const NSRect bounds = this->bounds();
    if (drawsBackground_) {
        context->gsave();
        context->setrgbcolor(background_.redF(), background_.greenF(), background_.blueF());
        context->rectfill(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
        context->grestore();
    }
    // The text being composed shows at the insertion point until the input method commits it.
    AttributedString shown = text_.text();
    TextRange selection = selection_;
    if (!composing_.isEmpty()) {
        // Only the copy is changed, so a cancelled composition leaves no trace in the stored text.
        shown.replaceCharacters(selection_, composing_);
        TextAttributes composing = typing_;
        composing.underline = true;
        shown.editAttributes({selection_.location, int(composing_.size())}, [&](TextAttributes& a) { a = composing; });
        // An empty selection after the composed text replaces the real one, so the caret follows
        // the composition and no grey is drawn.
        selection = {selection_.location + int(composing_.size()), 0};
    }
    TextLayout layout(shown, containerWidth());
    const NSPoint origin = containerOrigin();
    context->gsave();
    context->rectclip(bounds.origin.x, bounds.origin.y, bounds.size.width, bounds.size.height);
    // The selection and the caret are for the user at the screen; neither is drawn on paper or
    // while another view has the focus.
    const bool focused = isShowingCaret() && context->isDrawingToScreen();
    if (selection.length > 0 && focused) {
        context->setgray(SelectionGray);
        for (const TextLayout::Line& line : layout.lines()) {
            const int from = std::max(selection.location, line.start);
            const int to = std::min(selection.end(), line.end);
            // Skips lines outside the selection but keeps an empty line inside it: for a line at 5
            // to 5 and the selection {3, 4}, from and to are both 5, yet the line gets a mark 4
            // wide.
            if (from >= to && !(selection.location <= line.start && selection.end() > line.end))
                continue;
            const float left = layout.caretRect(from).origin.x;
            const float right = to > from ? layout.caretRect(to).origin.x : left + 4;
            // Filled before the text is drawn, since the grey would otherwise cover the letters.
            context->rectfill(origin.x + left, origin.y - line.top - line.height, std::max(right - left, 1.0f), line.height);
        }
    }
    const float textHeight = bounds.size.height - 2 * inset_.height;
    // The rectangle's origin is its lower edge, so the height without both insets is taken off the
    // text's top.
    layout.draw(*context, NSMakeRect(origin.x, origin.y - textHeight, containerWidth(), textHeight));
    // Uses the layout of the shown copy, so the place is right during a composition too.
    if (selection.length == 0 && focused) {
        const NSRect caret = layout.caretRect(selection.location);
        context->setgray(0);
        context->rectfill(origin.x + caret.origin.x, origin.y - NSMaxY(caret), CaretWidth, caret.size.height);
    }
    context->grestore();
}
