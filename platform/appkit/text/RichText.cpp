/*
 * Keeps one attributed string and passes each request on: reading and writing to the RTF classes,
 * whole-text changes to the string, measuring and drawing to a TextLayout built for that call.
 * Since no layout is kept, an edit made through text() needs no invalidation, but usedRect,
 * sizeToFit and draw each pay for laying out the text again.
 */
#include "platform/appkit/text/RichText.h"
#include "platform/appkit/text/FontManager.h"
#include "platform/appkit/text/RTFReader.h"
#include "platform/appkit/text/RTFWriter.h"
#include "platform/appkit/text/TextLayout.h"

void RichText::readRTF(QByteArrayView rtf)
{
    RTFReader reader;
    text_ = reader.read(rtf);
    readComplete_ = reader.complete();
    readPastLimits_ = reader.pastLimits();
}

void RichText::readPlainText(QByteArrayView bytes, const Font& font)
{
    TextAttributes attributes = text_.typingAttributes();
    attributes.fontName = font.fontName();
    attributes.fontSize = font.pointSize();
    readComplete_ = true;
    // Bytes past the limit are swapped for an empty view while readComplete_ stays true, so only
    // this flag tells that they were refused. A size equal to maxLength is still read.
    readPastLimits_ = bytes.size() > RTFReader::Limits().maxLength;
    text_ = RTFReader::readPlainText(readPastLimits_ ? QByteArrayView() : bytes, attributes);
    text_.setTypingAttributes(attributes);
}

QByteArray RichText::RTF() const
{
    return RTFWriter::write(text_);
}

void RichText::setString(const QString& string)
{
    text_ = AttributedString(string, text_.typingAttributes());
}

Ref<Font> RichText::font() const
{
    const TextAttributes& a = text_.attributesAt(0);
    return Font::fontWithName(a.fontName, a.fontSize);
}

void RichText::setFont(const Font& font)
{
    text_.setFont(text_.wholeRange(), font.fontName(), font.pointSize());
}

void RichText::setAlignment(int alignment)
{
    text_.setAlignment(text_.wholeRange(), alignment);
}

void RichText::setTextColor(const Ref<Color>& color)
{
    text_.setColor(text_.wholeRange(), color);
}

void RichText::changeFont()
{
    text_.editAttributes(text_.wholeRange(), [](TextAttributes& a) {
        const Ref<Font> converted = FontManager::shared().convertFont(Font(a.fontName, a.fontSize));
        a.fontName = converted->fontName();
        a.fontSize = converted->pointSize();
    });
}

NSRect RichText::usedRect() const
{
    return TextLayout(text_, containerWidth()).usedRect();
}

void RichText::sizeToFit()
{
    const float height = TextLayout(text_, containerWidth()).usedRect().size.height;
    // The top edge stays where it is: with y 10, height 50 and text 20 high, NSMaxY is 60 and y
    // becomes 40. This has to come before the new height is stored, since NSMaxY reads the old
    // one.
    frame_.origin.y = NSMaxY(frame_) - height;
    frame_.size.height = height;
}

void RichText::draw(DrawContext& context) const
{
    TextLayout(text_, containerWidth()).draw(context, frame_);
}
