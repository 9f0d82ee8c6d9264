#pragma once
#include <QString>

class AppGravix;
class DocumentGravix;
class GraphicView;
class Pasteboard;
class TextGraphic;

// The services the application offers other programs: rich text to HTML, a text block, a text effect,
// a picture placed on the page, and a picture traced into paths. Each reads the pasteboard it is handed
// and works on the top document (a new one when none is open); all but the HTML conversion first run the
// launch, so a request that comes before launching finished finds the program ready.
class ServicesProvider {
public:
    explicit ServicesProvider(AppGravix& app) : app_(app) {}

    // Answers the HTML of the pasteboard's RTF or string on the string type alone.
    void convertRTFToHTML(Pasteboard* pasteboard, const QString& userData, QString* error);
    void createTextBlock(Pasteboard* pasteboard, const QString& userData, QString* error);
    // The user data is the text effect's mode as a decimal number.
    void textEffect(Pasteboard* pasteboard, const QString& userData, QString* error);
    void getEPS(Pasteboard* pasteboard, const QString& userData, QString* error);
    void autotrace(Pasteboard* pasteboard, const QString& userData, QString* error);

    // RTF, else tabular text, else a string; empty when the pasteboard offers none of them.
    static QString newTextType(Pasteboard* pasteboard);

    // The HTML of a text graphic on a document's page. The web library sets it when it loads; without
    // it the conversion answers nothing.
    using HtmlConverter = QString (*)(const TextGraphic& text, DocumentGravix& document, GraphicView& page);
    static void setHtmlConverter(HtmlConverter converter);

private:
    DocumentGravix* topDocument();
    // Brings the top document's window to the front and selects its arrow; null without a document.
    DocumentGravix* frontTopDocument();
    void launchFirst();
    // Reads the pasteboard into the front top document's page; answers that document (null without one).
    DocumentGravix* readPictureIntoTopDocument(Pasteboard* pasteboard);

    AppGravix& app_;
};
