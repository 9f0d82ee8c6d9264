#pragma once
#include "platform/appkit/Color.h"
#include "platform/appkit/text/AttributedString.h"
#include <QString>

class HTMLRecordDocument;
class PageHtmlRecord;
class TextGraphic;

// The HTML of a text graphic's rich text: FONT, B, I, CENTER and link elements opened and closed where
// the attributes change, the characters HTML reserves escaped, and the characters above 127 written as
// references under the plain page encoding (HTMLEncoding 2 or below) or as themselves under the others.
// Underlined stretches are the text's links, taken in order from the graphic's text-link records.
class TextToHTML {
public:
    // The HTML of the graphic's text, empty (and logged) when its RTF gives no text.
    static QString HTMLForTextGraphic(const TextGraphic& graphic, const PageHtmlRecord* record,
                                      const HTMLRecordDocument* document);

    // The FONT element's FACE text of a font: its family before the family's face list, or the list alone
    // when it names the family already.
    static QString faceStringForFont(const QString& postScriptName);
    static QString otherFontsForFont(const QString& familyName);
    // HTML sizes 1 to 7 by the HTML_BiggerFontSizes setting.
    static int htmlFontSizeForPointSize(float pointSize);

    TextToHTML(const TextGraphic& graphic, const PageHtmlRecord* record, const HTMLRecordDocument* document);
    QString spitOutHTMLCode();

private:
    struct FontKey {
        QString name;
        float size = 0;
        bool operator==(const FontKey&) const = default;
    };
    struct Walk;

    void getHTMLCode();
    void startFont(const FontKey& font, const QString& colour, bool closeOpen);
    // Answers whether an element was written: a link with neither target nor anchor writes none.
    bool outputLink(const QString& href, const QString& anchor);
    int writeCharacterAt(int index);
    void analyzeAndOutput(QChar c);

    const TextGraphic& graphic_;
    const PageHtmlRecord* record_;
    const HTMLRecordDocument* document_;
    AttributedString text_;
    bool haveText_ = false;
    int encoding_ = 2;
    QString html_;
};
