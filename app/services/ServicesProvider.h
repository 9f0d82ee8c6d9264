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
// launch, so a request that comes before launching finished finds the program ready. Those that put
// something into a document bring the program to the front. A request without what its service needs,
// or with more text than a service takes, sets the error and changes nothing; no service opens a panel.
class ServicesProvider {
public:
    // The most text a service takes: characters of plain or tabular text, and bytes and characters of
    // RTF. Laying out more would hold up the interface for more than about half a second (a 64 K text
    // block took 0.5 s on a loaded machine, 256 K 1.5 s, 2 MB 10 s).
    static constexpr int MaxTextLength = 64 * 1024;
    static constexpr qsizetype MaxRTFBytes = qsizetype(1) << 20;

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
    // Whether the pasteboard's text of that type is within what a service takes; sets the error when not.
    static bool textWithinLimits(Pasteboard* pasteboard, const QString& type, QString* error);

    // The HTML of a text graphic on a document's page. WebInstall sets it; without
    // it the conversion answers nothing.
    using HtmlConverter = QString (*)(const TextGraphic& text, DocumentGravix& document, GraphicView& page);
    static void setHtmlConverter(HtmlConverter converter);

private:
    DocumentGravix* topDocument();
    // Brings the top document's window to the front and selects its arrow; null without a document.
    DocumentGravix* frontTopDocument();
    void launchFirst();
    // Reads the pasteboard into the front top document's page; answers that document (null without one
    // or when nothing was read, with the error set).
    DocumentGravix* readPictureIntoTopDocument(Pasteboard* pasteboard, QString* error);

    AppGravix& app_;
};
