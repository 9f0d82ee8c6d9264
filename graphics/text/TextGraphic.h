#pragma once
#include "graphics/Graphic.h"
#include "graphics/text/TextLinkRecord.h"
#include "platform/appkit/text/AttributedString.h"
#include "platform/appkit/text/Font.h"
#include "platform/appkit/text/TextView.h"
#include <QByteArray>
#include <QList>
#include <functional>

class RichText;

// A block of rich text on a page. The text is kept only as RTF bytes; to draw, measure or change it the
// graphic loads them into one of the rich text objects all text graphics share and takes the RTF back.
// Text graphics do not rotate; their text, fill and line colour is the graphic's colour. Links on ranges
// of the text are text-link records in the chapter list of the graphic's link record.
class TextGraphic : public Graphic, public TextViewDelegate {
    QUILLO_CLASS(TextGraphic)
public:
    static constexpr int ClassVersion = 420;
    // The alignment that leaves the text's alignment as it is.
    static constexpr int KeepAlignment = -23;
    // The page assumed when there is no page view.
    static constexpr NSRect DefaultPage = {{0, 0}, {576, 792}};

    void init() override;
    void initEmpty() { init(); }
    // Text from bytes (RTF, or else a nul-terminated string in the user font), sized for the page
    // view when there is one.
    void initFromData(const QByteArray& data, View* view);
    // False when the file cannot be read, or its text goes past the reader's limits (then
    // *pastLimits is set when given).
    bool initWithContentsOfFile(const QString& path, View* view, bool* pastLimits = nullptr);
    // RTF on the pasteboard, else a string; false when it holds neither, or when its text goes past
    // the reader's limits (then *pastLimits is set when given).
    bool initWithPasteboard(Pasteboard* pasteboard, View* view, bool* pastLimits = nullptr);
    static bool canInitWithPasteboard(Pasteboard* pasteboard);
    // The alert's message for text past the reader's limits, which says what the limits are.
    static QString pastLimitsMessage();
    void initRawRTF(const QString& string, View* view, bool keep);
    static bool isEditable() { return true; }

    // Replacing the text of the graphic; each answers the rectangle to redraw.
    NSRect reinitFromData(const QByteArray& data);
    NSRect reinitFromFile(const QString& path);
    NSRect reinitWithPasteboard(Pasteboard* pasteboard);
    void doInitFromData(const QByteArray& data);

    // The text from a string, in the font (the user font when null) with the alignment.
    void setText(const QString& string, const Ref<Font>& font, int alignment, View* view);
    void setText(const QString& string, const Ref<Font>& font, int alignment);
    void setText(const QString& string, const Ref<Font>& font) { setText(string, font, KeepAlignment); }
    void setText(const QString& string, int alignment) { setText(string, font(), alignment); }
    void setString(const QString& string) { setText(string, font()); }
    // Sizes the graphic to its text laid out in the rich text object, and onto the page when given.
    void adjustFrameAsNeeded(View* view, RichText& text);

    const QByteArray& richTextData() const { return richTextData_; }
    void setRichTextData(const QByteArray& data) { richTextData_ = QByteArray(data.constData(), data.size()); }
    QString stringValue() const override;
    bool isEmpty() const override { return richTextData_.isNull(); }
    // Plain text graphics keep one font and alignment for their whole text.
    virtual bool isRichText() const { return true; }
    Ref<Font> font() const;
    void setFont(const Ref<Font>& font) { font_ = font; }
    static Ref<Font> selectedFont();

    // Whole-text commands on a text that is not being edited.
    void performTextMethod(const std::function<void(RichText&)>& method);
    virtual void changeFont();
    void setTextAlignment(int alignment) override;
    int textAlignment() const override;
    void setTextColor(Ref<Color> color) override;
    Ref<Color> textColor() const override { return color(); }
    void acceptColor(Ref<Color> color, NSPoint point) override;

    float baseline() const;
    void moveBaselineTo(const float* baseline);

    QString title() const override;
    bool hasText() const override { return true; }
    // Exports: the RTF bytes; the plain text as a nul-terminated string and a newline; the RTF at the
    // end of a rich text object, then a newline.
    TextGraphic* writeRTFToData(QByteArray& data) const;
    void writeASCIIToData(QByteArray& data) const;
    bool writeRTFToText(RichText& text) const;

    Object* link() const override { return link_.get(); }
    void setLink(Object* link) override;
    bool mightBeLinked() const override { return mightBeLinked_; }
    bool canBeEditedBy(const Class* editor) const override;

    bool isOpaque() const override { return false; }
    bool isValid() override { return true; }
    // A click makes a text that grows as it is typed; a box dragged wider than a few points makes a
    // paragraph of the box's width from its top edge down.
    bool create(Event* event, PageViewServices* view) override;
    bool handleEvent(Event*, NSPoint, LinkServices*) override { return false; }
    void setGraphicView(GraphicView* view) override { graphicView_ = view; }
    Object* defaultInspector() override;
    Object* firstInspector() override;
    NSRect extendedBounds() const override;
    void setRotation(float angle) override;

    // Links between text attributes and text-link records.
    static void insertLinks(const QList<Ref<HTMLRecord>>* links, AttributedString& text, int offset);
    static QList<Ref<HTMLRecord>> linkListInRange(TextRange range, const AttributedString& text);
    void insertLinksIntoEditingText(RichText& text) const;
    void retrieveLinksListFromText(const RichText& text);

    // ---- Editing in place (TextGraphicEditing)
    // Lays the window's field editor over the graphic in the edit view (whose superview is the page),
    // one undoable step; a click event places the insertion point. A linked graphic is not edited.
    bool edit(Event* event, View* editView) override;
    void prepareFieldEditor() override;
    void resignFieldEditor() override;
    bool isEditing() const { return bool(fe_); }
    TextView* fieldEditor() const { return fe_.get(); }
    void textDidEndEditing(const Notification& notification) override;
    void textViewFrameDidChange(TextView* editor) override;
    // While the graphic is edited in a window, the inspector shows the link at the new selection.
    void textViewDidChangeSelection(TextView* editor) override;
    void textViewDidEditParagraphStyles(TextView* editor, const QString& name, const ParagraphStyleEdit& edit) override;
    // Redraws a rectangle of the edit view from the page.
    void updateEditingViewRect(NSRect rect);
    // Plain text graphics keep one font for all their text in the editor too.
    virtual bool isMonoFont() const { return false; }

    using Graphic::draw;
    bool draw() override;
    void drawBorder();

    void encodeWithCoder(Archiver& coder) const override;
    void initWithCoder(Unarchiver& coder) override;

protected:
    // Creation by one click: the origin at the next mouse-up, the width given, no height; true when
    // the point lies on the page.
    bool createAtClick(Event* event, PageViewServices* view, float width);
    // Sets up the shared text object after the graphic's text is read into it for drawing.
    virtual void prepareDrawText(RichText&) const {}
    // Sets up the field editor once the graphic's text is in it.
    // A field editor that takes drops takes colours and web links dropped on its text.
    virtual void initializeFieldEditor(TextView& fieldEditor);

private:
    friend class TextGraphicEditing;
    void takeText(RichText& text);

    QByteArray richTextData_;
    // The plain string of the rich text last read, and the rich text it was read from (shared, not
    // copied): Check Spelling asks every text for its string each time it walks a page.
    mutable QString plainString_;
    mutable QByteArray plainStringSource_;
    mutable Ref<Font> font_;
    GraphicView* graphicView_ = nullptr;
    Ref<Object> link_;
    bool mightBeLinked_ = false;
    // While editing: the view the editor sits in, the page that view lies on, the editor, and the
    // editor's frame when it last changed.
    View* editView_ = nullptr;
    View* pageView_ = nullptr;
    Ref<TextView> fe_;
    NSRect lastEditingFrame_{};
    // The width a new paragraph was dragged to, for the editor set up next; 0 after a click.
    float draggedWidth_ = 0;
};
