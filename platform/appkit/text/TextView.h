#pragma once
#include "platform/appkit/text/ParagraphStyleEdit.h"
#include "platform/appkit/text/RichText.h"
#include "platform/appkit/text/TextEditingDelegate.h"
#include "platform/appkit/text/TextInputClient.h"
#include "platform/appkit/views/View.h"
#include <QColor>

class TextView;
class TextRuler;

// What a text view tells the object it edits for: how editing ended, that its frame changed as it grew or
// shrank with the text, and that its selection changed.
class TextViewDelegate : public TextEditingDelegate {
public:
    virtual void textViewFrameDidChange(TextView*) {}
    // The selection moved or the text changed under it.
    virtual void textViewDidChangeSelection(TextView*) {}
    // The person changed the paragraphs' indents or tab stops on the text's ruler; the name says what.
    virtual void textViewDidEditParagraphStyles(TextView*, const QString& /*name*/, const ParagraphStyleEdit&) {}
};

// An editable text of our own view tree: rich text laid out and drawn by the same text layout as the
// page's text, so that what is typed in place looks as it will on the page, at every zoom. It keeps a
// selection, the attributes typing takes, and grows with its text within its minimum and maximum size.
// As a field editor, Return and Tab end editing instead of typing; otherwise only a change of first
// responder does. Typed text comes from key events and from the window's input method.
class TextView : public View, public TextInputClient {
    QUILLO_CLASS(TextView)
public:
    TextView() : TextView(NSRect()) {}
    explicit TextView(NSRect frame);
    ~TextView() override;

    // ---- The text
    const AttributedString& text() const { return text_.text(); }
    QString string() const { return text_.string(); }
    // The whole text becomes the string, in the typing attributes.
    void setString(const QString& string);
    QByteArray RTF() const { return text_.RTF(); }
    // The whole text becomes what the RTF holds.
    void replaceWithRTF(QByteArrayView rtf);
    // For the code that loads and unloads text directly (links); call textDidChange() afterwards.
    AttributedString& mutableText() { return text_.text(); }

    TextRange selectedRange() const { return selection_; }
    void setSelectedRange(TextRange range);
    const TextAttributes& typingAttributes() const { return typing_; }
    // Empties the text, and typing starts afresh in the font: left-aligned, black, not underlined,
    // on the baseline and without a link, whatever an earlier use left behind.
    void clearWithTypingFont(const Font& font);

    // ---- Commands on the selection (or on the typing attributes when it is empty)
    Ref<Font> font() const;
    void setFont(const Font& font);
    // The paragraphs the selection touches.
    void setAlignment(int alignment);
    // The paragraph attributes (alignment, indents, tab stops) at the selection's start, and a change of
    // those of every paragraph the selection touches (all of a plain text), answered as what it changed.
    TextAttributes selectedParagraphAttributes() const;
    ParagraphStyleEdit editSelectedParagraphs(const std::function<void(TextAttributes&)>& edit);
    // The paragraphs from the numbered one on take the styles, as many as there still are.
    void setParagraphStyles(int firstParagraph, const QList<TextAttributes>& styles, const TextAttributes& typing);
    void setTextColor(const Ref<Color>& color);
    void toggleUnderline();
    void unscript();
    // The font panel's font applied to the selection.
    void changeFont();
    // As the window's first responder, the editor shows the font of its selection in the font panel.
    void showFontInFontPanel(bool becomingFirstResponder = false) const;
    void selectAll();
    // Use Selection for Find: the selected text becomes the program's find string (a beep when nothing
    // is selected). The find panel sets the taker at start-up.
    void enterSelection();
    using FindStringTaker = std::function<void(const QString&)>;
    static void setFindStringTaker(FindStringTaker taker);
    // Jump to Selection: the selection scrolled into view.
    void jumpToSelection();
    void scrollRangeToVisible(TextRange range);
    void cut();
    void copy();
    void paste();
    void deleteSelection();

    // ---- Set-up
    bool isFieldEditor() const { return fieldEditor_; }
    void setFieldEditor(bool flag) { fieldEditor_ = flag; }
    // A plain text has one font and alignment for all of it.
    bool isRichText() const { return richText_; }
    void setRichText(bool flag);
    bool isEditable() const { return editable_; }
    void setEditable(bool flag) { editable_ = flag; }
    bool drawsBackground() const { return drawsBackground_; }
    void setDrawsBackground(bool flag) { drawsBackground_ = flag; }
    QColor backgroundColor() const { return background_; }
    void setBackgroundColor(const QColor& color) { background_ = color; }
    NSSize textContainerInset() const { return inset_; }
    void setTextContainerInset(NSSize inset) { inset_ = inset; }
    bool usesFontPanel() const { return usesFontPanel_; }
    void setUsesFontPanel(bool flag) { usesFontPanel_ = flag; }

    NSSize minSize() const { return minSize_; }
    void setMinSize(NSSize size) { minSize_ = size; }
    NSSize maxSize() const { return maxSize_; }
    void setMaxSize(NSSize size) { maxSize_ = size; }
    bool isHorizontallyResizable() const { return horizontallyResizable_; }
    void setHorizontallyResizable(bool flag) { horizontallyResizable_ = flag; }
    bool isVerticallyResizable() const { return verticallyResizable_; }
    void setVerticallyResizable(bool flag) { verticallyResizable_ = flag; }
    // The text container either follows the view's width (less the insets) or keeps a width of its own.
    bool containerTracksWidth() const { return tracksWidth_; }
    void setContainerTracksWidth(bool flag) { tracksWidth_ = flag; }
    float containerWidth() const;
    void setContainerWidth(float width) { containerWidth_ = width; }
    // The text container's top-left corner in the view's coordinates.
    NSPoint textOrigin() const { return containerOrigin(); }

    // ---- The ruler: made on first use, shown by whoever lays the text's window out.
    TextRuler* ruler();
    bool isRulerVisible() const { return rulerVisible_; }
    void toggleRuler();
    // Redraws the ruler when it is shown (the selection moved, the page scrolled).
    void updateRuler();

    // Grows or shrinks the view to its text, within the minimum and maximum size, in the directions
    // it may resize; the top-left corner stays.
    void sizeToFit();

    // The strips of the earlier frame that a shrink from it to the current frame uncovered, in the
    // superview's coordinates (none when the earlier frame is empty).
    QList<NSRect> stripsUncoveredSince(NSRect before) const;

    TextViewDelegate* delegate() const { return delegate_; }
    void setDelegate(TextViewDelegate* delegate) { delegate_ = delegate; }
    // Tells the delegate that editing ended, with the movement that ended it.
    void endEditing(int movement);

    // ---- Responder
    bool acceptsFirstResponder() override { return editable_; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void keyDown(Event* event) override;
    void mouseDown(Event* event) override;
    void insertText(const QString& text) override;
    void doCommandBySelector(const QString& action) override;
    bool acceptsFirstMouse(Event*) override { return true; }
    // As the window's first responder, the text takes its own editing keys: Ctrl+A, C, X and V, and
    // Ctrl+E (Use Selection for Find).
    bool performKeyEquivalent(Event* event) override;
    void resetCursorRects() override;
    void setFrame(NSRect frame) override;

    // TextInputClient: the input method's composed text and where it is shown.
    void insertComposedText(const QString& text) override { insertText(text); }
    void setComposingText(const QString& text) override;
    NSRect caretRectInBase() const override;

    void drawRect(NSRect rect) override;
    // After the text changed outside the typing commands: lays it out again, resizes and redraws.
    void textDidChange();

private:
    void replaceSelection(const QString& text);
    void moveSelection(const QString& action);
    void cancelEditing();
    void takeTypingAttributesFromSelection();
    void editSelectedAttributes(const std::function<void(TextAttributes&)>& edit);
    int indexAtPoint(NSPoint pointInView) const;
    // The container's top-left corner in the view's coordinates.
    NSPoint containerOrigin() const;
    void redisplay();
    void registerActions();
    bool isShowingCaret() const;

    RichText text_;
    TextRange selection_;
    TextAttributes typing_;
    QString composing_;
    TextViewDelegate* delegate_ = nullptr;
    bool fieldEditor_ = false;
    bool richText_ = true;
    bool editable_ = true;
    bool drawsBackground_ = true;
    bool usesFontPanel_ = true;
    bool horizontallyResizable_ = false;
    bool verticallyResizable_ = true;
    bool tracksWidth_ = true;
    bool ending_ = false;
    bool rulerVisible_ = false;
    Ref<TextRuler> ruler_;
    QColor background_ = Qt::white;
    NSSize inset_{};
    NSSize minSize_{};
    NSSize maxSize_{1000000, 1000000};
    float containerWidth_ = 0;
    // The end of the selection the last extension moved; the other end is the anchor.
    int extendedHead_ = -1;
};
