#pragma once
#include "platform/appkit/text/AttributedString.h"
#include "platform/foundation/Ref.h"
#include <QString>

class HTMLRecord;
class TextGraphic;
class TextView;

// Web links laid on the characters of a text view whose delegate is a text graphic (its field editor):
// the "VDTextLink" attribute over the selection, underlined when new, and the graphic's own link record
// that text links need.
class TextViewLinks {
public:
    explicit TextViewLinks(TextView& text) : text_(text) {}

    // The text graphic being edited in the view; null for any other text view.
    TextGraphic* linkedGraphic() const;
    // Links the selection, or with an empty selection inserts the title (or the URI) linked, followed by
    // a plain blank that the caret stands after. NO when no link was made.
    bool urlFromURI(const QString& uri, const QString& title, bool linksToDoc, int pageNumber,
                    const QString& sourceAnchor, const QString& destAnchor);
    // Links the selection to a file's path (already made relative); an empty selection links nothing.
    bool urlFromFile(const QString& relativePath);
    // The link value for the selection, underlining it unless its first character was linked; null for
    // an empty selection.
    QString textLinkRecordForHREF(const QString& href, bool linksToDoc, int pageNumber, const QString& sourceAnchor,
                                  const QString& destAnchor);
    // Gives the graphic an empty link record of its own and answers it.
    Ref<HTMLRecord> getHTMLRecord();
    // The whole run of one link at the index, within the text; empty when the character carries none.
    TextRange linkRunAt(int index) const;
    // Removes the link and the underline from the range.
    void removeLink(TextRange range);

private:
    void addLinkToSelection(const QString& link);

    TextView& text_;
};
