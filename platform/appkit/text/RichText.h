#pragma once
#include "platform/appkit/text/AttributedString.h"
#include "platform/appkit/text/Font.h"
#include "platform/foundation/Geometry.h"
#include <QByteArray>
#include <QByteArrayView>

class DrawContext;

// A rich text object that holds text off screen: it loads and gives RTF, measures its text in its
// container, draws it in its frame and runs the whole-text commands. Its container is as wide as its
// frame unless a width is set, and as tall as the text needs.
class RichText {
public:
    const AttributedString& text() const { return text_; }
    AttributedString& text() { return text_; }

    // The text read from RTF bytes (complete() tells whether they read to their end).
    void readRTF(QByteArrayView rtf);
    bool readComplete() const { return readComplete_; }
    // The RTF went past the reader's limits (RTFReader::Limits): too large to take.
    bool readPastLimits() const { return readPastLimits_; }
    // Bytes that are not RTF, in the font: Windows-1252 up to the first NUL.
    void readPlainText(QByteArrayView bytes, const Font& font);
    QByteArray RTF() const;

    QString string() const { return text_.string(); }
    // The whole text becomes the string, in the attributes typing would take.
    void setString(const QString& string);

    // The font and alignment at the start of the text (or typing would take).
    Ref<Font> font() const;
    int alignment() const { return text_.attributesAt(0).alignment; }
    // Whole-text commands.
    void setFont(const Font& font);
    void setAlignment(int alignment);
    void setTextColor(const Ref<Color>& color);
    // The font panel's change applied to every run.
    void changeFont();

    const NSRect& frame() const { return frame_; }
    void setFrame(const NSRect& frame) { frame_ = frame; }
    // A container width of 0 or less follows the frame.
    void setContainerWidth(float width) { containerWidth_ = width; }
    float containerWidth() const { return containerWidth_ > 0 ? containerWidth_ : frame_.size.width; }

    // The rectangle the text uses in its container; the frame grows or shrinks to the text's height.
    NSRect usedRect() const;
    void sizeToFit();
    // Draws the text in its frame.
    void draw(DrawContext& context) const;

private:
    AttributedString text_;
    NSRect frame_{};
    float containerWidth_ = 0;
    bool readComplete_ = true;
    bool readPastLimits_ = false;
};
