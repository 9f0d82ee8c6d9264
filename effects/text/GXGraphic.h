#pragma once
#include "effects/model/MetaGraphic.h"
#include "platform/appkit/text/AttributedString.h"
#include "platform/appkit/text/Font.h"
#include "platform/appkit/text/TextView.h"
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class AttributeValue;
class RichText;

// The text-effects graphic: one line of text in one font, drawn through the effect engine in one of five
// layouts (straight, rose, full circle, upper half circle, lower half circle), with per-character kerning.
// Text counts in UTF-16 units; kern value i applies before the composed character that starts at index i
// and moves every later character with it.
//
// A text that Windows-1252 cannot hold is "Unicode" text: its glyphs come from the face's own character
// map and are filled as outlines instead of shown with PostScript show, and where an outline path is
// asked for it is drawn as text instead.

class GXGraphic : public MetaGraphic, public TextViewDelegate {
    QUILLO_CLASS(GXGraphic)
public:
    static constexpr int ClassVersion = 420;
    // Layouts (the effect kinds).
    enum Layout { Straight = 0, Rose = 1, FullCircle = 2, UpperHalfCircle = 3, LowerHalfCircle = 4 };
    // The kern range the text inspector passes: start and end (inclusive) indices and an amount; a start
    // of -1 means no range.
    struct KernRange {
        int start = -1;
        int end = -1;
        float amount = 0;
    };
    // The kern range as an attribute value, the form kernTo: and kernBy: take when sent by name.
    static AttributeValue kernRangeValue(const KernRange& range);
    static constexpr float SelectedFontSize = 24;

    // ---- Creation
    // MetaGraphic's init; the outline goes when no special effect is on; the default radius; the
    // selected font.
    void init() override;
    // The font panel's font, else the user font of 24 points.
    static Ref<Font> selectedFont();
    static bool isEditable() { return true; }
    void setInitialBounds();
    // Placement by one click: the graphic stands where the mouse goes up (snapped to the grid or a guide),
    // without text until it is typed in place; false when that point lies outside the page.
    bool create(Event* event, PageViewServices* view) override;

    // ---- Editing in place (GXGraphicEditing)
    // The page window's plain field editor lies over the graphic; the typed line and the editor's font
    // become the graphic's when editing ends, one undoable step.
    bool edit(Event* event, View* editView) override;
    void prepareFieldEditor() override;
    void resignFieldEditor() override;
    bool isEditing() const { return bool(fe_); }
    TextView* fieldEditor() const { return fe_.get(); }
    void textDidEndEditing(const Notification& notification) override;
    void textViewFrameDidChange(TextView* editor) override;
    void updateEditingViewRect(NSRect rect);
    // The inspector panel shows the text inspector for the graphic being edited.
    void updateTheInspector();
    // Where the editor lies on the page before it is converted into the edit view.
    NSRect editorFrameOnPage(const NSRect& editBounds) const;

    // ---- Text and font
    QString string() const override { return string_; }
    QString stringValue() const override { return string_; }
    void setStringValue(const QString& text) override { setStringValue(text, true); }
    void setStringValue(const QString& text, bool freeOld);
    bool isEmpty() const override { return string_.isEmpty(); }
    bool isUnicode() const { return isUnicode_; }
    int numChars() const { return numChars_; }
    Ref<Font> font() const { return font_; }
    float fontSize() const { return font_ ? font_->pointSize() : 0; }
    // A float shared by all graphics, set to the point size at every call.
    const float* fontSizePtr() const;
    void setFont(const Ref<Font>& font);
    // The same face at the new size; the kern values scale with it. Null does nothing.
    void getNewFontSize(const float* size);
    // The font panel's change of font.
    void changeFont();
    void setEffect(int kind) override;
    void reestablishVars();
    void checkIfUnicode();
    int getNumCharsInString();
    // The composed character sequence at the index (the platform's getNextChar).
    static QString getNextChar(const QString& text, int index);
    // The UTF-16 start index of each composed character sequence, in order.
    static QList<int> composedCharacterStarts(const QString& text);

    // ---- Kerning
    void changeUseKern(bool flag) override;
    void resetKernArray() { changeUseKern(false); }
    void kernBy(const KernRange* range);
    void kernTo(const KernRange* range);
    float kernForWhere(int index) const override;
    float kernTotal() const;
    void factorKernArray(const float* factor);
    // The kern values, null when there is no array.
    const std::vector<float>* kernArray() const { return kernArray_ ? &*kernArray_ : nullptr; }
    void getKernArray();
    void growKernArrayToSize(int count);
    std::optional<std::vector<float>> copyKernArray() const;
    void setKernArray(std::optional<std::vector<float>> values) { kernArray_ = std::move(values); }

    // ---- Colour, inspectors and other hooks
    Ref<Color> textColor() const override { return textColor_; }
    void setTextColor(Ref<Color> color) override;
    void changeColor(Ref<Color> color) override;
    bool noSpecialEffects() const override;
    Object* defaultInspector() override;
    Object* firstInspector() override;
    Object* secondInspector() override;
    QString title() const override;
    bool hit(NSPoint point) override;
    bool isValid() override { return true; }
    bool hasText() const override { return true; }
    bool canBeEditedBy(const Class* cls) const override;
    bool okToNotScale() const override { return false; }
    float drawResizingLineWidth() const override { return 0; }
    // The text's Windows-1252 bytes and a newline; nothing without text.
    void writeASCIIToData(QByteArray& data) const;
    // Appends the text and a newline to the rich text, the appended part in the graphic's font and colour.
    bool writeRTFToText(RichText& text) const;
    // Folds the scales into the point size.
    void unscale(Object* view = nullptr) override;
    // The scales grow with the bounds over those at the start of the resize.
    void updateScaleAfterResize() override;
    void takeEffectsFrom(Graphic* other) override;
    // 2 when the boolean setting named after the font is on, else 1 (1 without a font name).
    int numBytesInChar() const;

    // ---- Metrics and extents
    void getLowest(float* below, float* tallest) const;
    void getBBoxOffsets(float* left, float* right, const QString& character) const;
    // Text width (with kerning) and height, rounded up; the tallest and lowest glyph extents; the
    // baseline offset that centres the text vertically.
    void getXY(float* x, float* y, float* above, float* below, float* yOff) const;
    // False with size 0 for an empty text; else the size, the cap height and the overhang pad.
    bool getBasicSize(NSSize* size, float* cap, float* pad) const;
    void getEffectedSize(NSSize* size) const;
    // The laid-out size of a text of the basic size for each layout.
    static NSSize effectedSize(int layout, bool useDefaultRadius, float radius, NSSize basic, float cap, float pad,
                               float pointSize);
    void getDrawRect();
    void getDrawRectFromScratch();
    void fixUpRects();
    void getReadyToDisplay() override;
    void getCopyRect() override;
    void getSkewRect(NSRect* rect, float kx, float ky, float angle, float above, float below) const;
    float baseline() const;

    // ---- Drawing
    // Draws the layout of the effect kind with every effect pass; nothing for an empty text.
    void emitPS() override;
    // The drawing space: the graphic's centre, rotation, scales and skew (which slants the font).
    void doTransforms(float ignored) override;
    void inverseTransforms(float ignored) override;
    using MetaGraphic::doTransforms;
    using MetaGraphic::inverseTransforms;
    // The text at the current point, kerned where kerning is on.
    void kernShow();
    // The glyph outlines of the text appended to the path (fill: for filling or clipping); Unicode text
    // is shown instead.
    void kernCharpathAndFill(bool fill);
    // The outlines of the straight text centred on the origin.
    void drawPath() override;
    void drawPathAndStroke() override;
    // The angle between neighbouring rose petals.
    static float roseStep(float angle, int petals);

    // ---- Archive
    void encodeWithCoder(Archiver& coder) const override;
    void initWithCoder(Unarchiver& coder) override;

    static void registerAttributes();

    // ---- The earlier product's text effects (GXGraphicLegacy), read only
    // Fills the graphic from an effect record: its scales, then the inner archive of its settings.
    // Damage raises an Exception.
    void readGXGinfo(Unarchiver& coder);
    // A new graphic from a "GXimage" file (or its bytes), centred on the point; null when the file is
    // missing, not an archive, of a later version or damaged.
    static Ref<GXGraphic> newGXGfromGXImageFile(const QString& path, NSPoint point);
    static Ref<GXGraphic> newGXGfromGXImageData(const QByteArray& data, NSPoint point);
    // A new graphic from the effect record an old document's text effect holds; raises when damaged.
    static Ref<GXGraphic> newFromGravixGraphic(const QByteArray& record);
    static constexpr int LatestGXImageVersion = 1;

private:
    friend class GXGraphicLegacy;
    friend class GXGraphicLayout;
    friend class GXGraphicExtents;
    friend class GXGraphicEditing;
    friend class GXGraphicArchive;

    // A stored size text cannot be set in, or a kern value that is not finite or past the largest size,
    // can only come from damage: they read as the default size and no kern, so the text shows and can
    // be hit.
    static float usableArchivedSize(float size);
    static void mendKernValues(std::vector<float>& values);
    void checkForBadChars();
    void getRenderDict();
    QByteArray bytes(const QString& text) const;
    float charWidth(const QString& character) const;
    void kernAt(const KernRange* range, bool add);
    struct Metrics;
    struct Passes;


    View* editView_ = nullptr;
    View* pageView_ = nullptr;
    Ref<TextView> fe_;
    NSRect lastEditingFrame_{};

    QString string_;
    std::optional<std::vector<float>> kernArray_;
    Ref<Font> font_;
    bool isUnicode_ = false;
    TextAttributes renderDict_;
    int numChars_ = 0;
};
