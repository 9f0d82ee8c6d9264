/*
 * Puts links on the selected characters of a text view and takes them off again. Linking first
 * builds the attribute string, which also underlines newly linked text, then sets it on the
 * selection and finally tells the view that its text changed. Both ways of adding a link give up
 * before touching the text if the view's delegate is not a text graphic.
 */
#include "graphics/text/TextViewLinks.h"
#include "graphics/HTMLRecord.h"
#include "graphics/text/TextGraphic.h"
#include "graphics/text/TextLinkRecord.h"
#include "platform/appkit/text/TextView.h"

TextGraphic* TextViewLinks::linkedGraphic() const
{
    return dynamic_cast<TextGraphic*>(text_.delegate());
}

Ref<HTMLRecord> TextViewLinks::getHTMLRecord()
{
    Ref<HTMLRecord> record = makeRef<HTMLRecord>(QString(), QString());
    if (TextGraphic* graphic = linkedGraphic()) graphic->setHtmlRecord(record);
    return record;
}

QString TextViewLinks::textLinkRecordForHREF(const QString& href, bool linksToDoc, int pageNumber,
                                             const QString& sourceAnchor, const QString& destAnchor)
{
    const TextRange selection = text_.selectedRange();
    if (selection.length == 0) return QString();
    AttributedString& text = text_.mutableText();
    // Only the first selected character is looked at, so replacing an existing link leaves its
    // underlining as it was.
    if (text.attributesAt(selection.location).link.isEmpty()) text.setUnderline(selection, true);
    return TextLinkRecord::HREF(href, linksToDoc, pageNumber, sourceAnchor, destAnchor);
}

void TextViewLinks::addLinkToSelection(const QString& link)
{
    TextGraphic* graphic = linkedGraphic();
    // Made only when the graphic has none, as a new record would replace the one it already holds.
    if (graphic && !graphic->htmlRecord()) getHTMLRecord();
    text_.mutableText().setLink(text_.selectedRange(), link);
}

bool TextViewLinks::urlFromURI(const QString& uri, const QString& title, bool linksToDoc, int pageNumber,
                               const QString& sourceAnchor, const QString& destAnchor)
{
    if (!linkedGraphic()) return false;
    const TextRange before = text_.selectedRange();
    const bool wasEmpty = before.length == 0;
    AttributedString& text = text_.mutableText();
    if (wasEmpty) {
        const QString inserted = !title.isEmpty() ? title : uri;
        text.replaceCharacters(before, inserted);
        // Clears any link the new characters took over from their neighbours; otherwise they would
        // pass for linked text and not be underlined.
        text.setLink({before.location, int(inserted.size())}, QString());
        text_.setSelectedRange({before.location, int(inserted.size())});
    }
    const TextRange linked = text_.selectedRange();
    const QString link = textLinkRecordForHREF(uri, linksToDoc, pageNumber, sourceAnchor, destAnchor);
    if (!link.isNull()) addLinkToSelection(link);
    if (wasEmpty) {
        const TextRange blank{linked.end(), 1};
        // With "Home" inserted at 5 the link covers 5 to 8, the blank goes in at 9 and the caret
        // ends at 10. Clearing link and underline from the blank keeps the link from running on
        // past the title.
        text.replaceCharacters({linked.end(), 0}, QStringLiteral(" "));
        removeLink(blank);
        text_.setSelectedRange({blank.end(), 0});
    }
    text_.textDidChange();
    return !link.isNull();
}

bool TextViewLinks::urlFromFile(const QString& relativePath)
{
    if (!linkedGraphic()) return false;
    const QString link = textLinkRecordForHREF(relativePath, false, 1, QString(), QString());
    if (link.isNull()) return false;
    addLinkToSelection(link);
    text_.textDidChange();
    return true;
}

TextRange TextViewLinks::linkRunAt(int index) const
{
    const AttributedString& text = text_.text();
    if (index < 0 || index >= text.length() || text.attributesAt(index).link.isEmpty()) return {index, 0};
    // Searches the whole text, so the run may begin before the index.
    return text.linkRangeAt(index, text.wholeRange());
}

void TextViewLinks::removeLink(TextRange range)
{
    AttributedString& text = text_.mutableText();
    text.setLink(range, QString());
    text.setUnderline(range, false);
}
