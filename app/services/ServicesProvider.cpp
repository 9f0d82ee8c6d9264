/*
 * Carries out the services on a pasteboard: it turns text into HTML, or places text, a text effect
 * or a picture in the top document. The methods that place something launch the program first,
 * then look for the document; convertRTFToHTML works without launching. Text is measured against
 * the limits before a graphic is made from it. getEPS and autotrace share
 * readPictureIntoTopDocument, whose result stays selected for the tracer. Problems are reported
 * through the error string, which may be null.
 */
#include "app/services/ServicesProvider.h"
#include "app/AppDelegateQuillo.h"
#include "app/AppGravix.h"
#include "app/TracerServices.h"
#include "app/documents/DocumentGravix.h"
#include "canvas/page/GraphicView.h"
#include "canvas/exchange/PasteboardTypes.h"
#include "canvas/undo/ChangeScope.h"
#include "canvas/undo/CreateGraphicsChange.h"
#include "graphics/InspectorServices.h"
#include "graphics/text/TextGraphic.h"
#include "platform/appkit/pasteboard/Pasteboard.h"
#include "platform/appkit/text/RTFReader.h"
#include "platform/appkit/views/Window.h"
#include "platform/foundation/StringTable.h"

namespace {
// Null until setHtmlConverter is called; conversion then gives an empty string.
ServicesProvider::HtmlConverter htmlConverter = nullptr;

void setError(QString* error, const QString& message)
{
    if (error)
        *error = message;
}

QString quillo(const char* text)
{
    return localized(QStringLiteral("Quillo"), QString::fromUtf8(text));
}

QString noTextMessage() { return quillo("Error: Pasteboard doesn't contain Text or RTF."); }

QString tooMuchTextMessage()
{
    // The shift turns bytes into whole megabytes: 8388608 >> 20 is 8.
    return quillo("Error: The text is longer than a service takes: up to %1 characters, or %2 MB of RTF.")
        .arg(ServicesProvider::MaxTextLength)
        .arg(ServicesProvider::MaxRTFBytes >> 20);
}
}

void ServicesProvider::setHtmlConverter(HtmlConverter converter) { htmlConverter = converter; }

QString ServicesProvider::newTextType(Pasteboard* pasteboard)
{
    if (!pasteboard)
        return {};
    // The order is the preference: a pasteboard with both RTF and a plain string is read as RTF,
    // which keeps its formatting.
    return pasteboard->availableTypeFromArray({NSRTFPboardType, NSTabularTextPboardType, NSStringPboardType});
}

// Expects a pasteboard that isn't null and a type it holds; the callers check both first.
bool ServicesProvider::textWithinLimits(Pasteboard* pasteboard, const QString& type, QString* error)
{
    bool within = true;
    if (type == NSRTFPboardType) {
        const QByteArray rtf = pasteboard->dataForType(type);
        RTFReader::Limits limits;
        limits.maxBytes = MaxRTFBytes;
        limits.maxLength = MaxTextLength;
        RTFReader reader(limits);
        // The byte size is tested first, so oversized RTF is never parsed.
        if (rtf.size() > MaxRTFBytes) {
            within = false;
        } else if (RTFReader::isRTF(rtf)) {
            // The length of the text inside RTF is known only by reading it, so the reader runs
            // here just to see whether it passes a limit. Data that isn't RTF skips this and is
            // left for the text graphic to judge.
            reader.read(rtf);
            within = !reader.pastLimits();
        }
    } else {
        // The size counts UTF-16 units, so a character outside the basic plane, such as an emoji,
        // counts as two.
        within = pasteboard->stringForType(type).size() <= MaxTextLength;
    }
    if (!within)
        setError(error, tooMuchTextMessage());
    return within;
}

void ServicesProvider::launchFirst()
{
    if (AppDelegateQuillo* delegate = app_.quilloDelegate())
        delegate->initApp();
}

DocumentGravix* ServicesProvider::topDocument()
{
    Window* window = app_.topDocument();
    // Null when there is no top window or when its delegate isn't a document.
    return window ? dynamic_cast<DocumentGravix*>(window->delegate()) : nullptr;
}

// Returns a document only if it has a window and a current page, so callers use both without
// testing them; otherwise nothing is brought to the front.
DocumentGravix* ServicesProvider::frontTopDocument()
{
    DocumentGravix* document = topDocument();
    if (!document || !document->window() || !document->currentPage())
        return nullptr;
    document->window()->makeKeyAndOrderFront();
    app_.activateIgnoringOtherApps(true);
    return document;
}

void ServicesProvider::convertRTFToHTML(Pasteboard* pasteboard, const QString&, QString* error)
{
    const QString type = pasteboard ? pasteboard->availableTypeFromArray({NSRTFPboardType, NSStringPboardType}) : QString();
    if (type.isEmpty()) {
        setError(error, noTextMessage());
        return;
    }
    if (!textWithinLimits(pasteboard, type, error))
        return;
    DocumentGravix* document = topDocument();
    GraphicView* page = document ? document->currentPage() : nullptr;
    Ref<TextGraphic> text = Graphic::make<TextGraphic>();
    QString html;
    // The html stays empty when there is no page, the text can't be read or no converter is set;
    // the caller then gets an empty string and no error.
    if (page && text->initWithPasteboard(pasteboard, page) && htmlConverter)
        html = htmlConverter(*text, *document, *page);
    // The text has been read by now, which matters because declaring new types discards the
    // caller's data.
    pasteboard->declareTypes({NSStringPboardType}, nullptr);
    pasteboard->setString(html, NSStringPboardType);
}

// A text graphic reads RTF or a string; tabular text is a string of tab-separated cells, set as such so
// that the caller's pasteboard stays as it was handed over.
void ServicesProvider::createTextBlock(Pasteboard* pasteboard, const QString&, QString* error)
{
    // Launching comes before the search for a document, since the launch may be what opens one.
    launchFirst();
    const QString type = newTextType(pasteboard);
    if (type.isEmpty()) {
        setError(error, noTextMessage());
        return;
    }
    if (!textWithinLimits(pasteboard, type, error))
        return;
    DocumentGravix* document = frontTopDocument();
    if (!document)
        return;
    GraphicView* page = document->currentPage();
    Ref<TextGraphic> text = Graphic::make<TextGraphic>();
    bool made = false;
    if (type == NSTabularTextPboardType) {
        const QString cells = pasteboard->stringForType(type);
        // An empty string makes no graphic and falls through to the same error as unreadable text.
        if ((made = !cells.isEmpty())) {
            text->init();
            text->setText(cells, nullptr, TextAttributes::Left, page);
        }
    } else {
        made = text->initWithPasteboard(pasteboard, page);
    }
    if (!made) {
        setError(error, noTextMessage());
        return;
    }
    {
        // The insertion happens inside the change's scope, and the block closes that scope before
        // the window is flushed.
        ChangeScope change(makeRef<CreateGraphicsChange>(page, text.get()), page);
        page->insertGraphicWithDeselectOthers(text.get());
        page->scrollGraphicToVisible(text.get());
    }
    document->window()->flushWindow();
    document->selectArrowTool();
}

void ServicesProvider::textEffect(Pasteboard* pasteboard, const QString& userData, QString* error)
{
    launchFirst();
    // A null pasteboard, a missing string type and an empty string all end in the same error.
    const QString string = pasteboard && !pasteboard->availableTypeFromArray({NSStringPboardType}).isEmpty()
        ? pasteboard->stringForType(NSStringPboardType) : QString();
    if (string.isEmpty()) {
        setError(error, quillo("Error: Pasteboard doesn't contain Text."));
        return;
    }
    if (!textWithinLimits(pasteboard, NSStringPboardType, error))
        return;
    DocumentGravix* document = topDocument();
    GraphicView* page = document ? document->currentPage() : nullptr;
    if (!page)
        return;
    // The page is cleared only after the text has passed its checks, so a refused call leaves the
    // selection alone.
    page->deselectAll(page);
    // Called for its effect alone: the document and its page are already in hand.
    frontTopDocument();
    document->selectArrowTool();
    InspectorServices* inspector = app_.gravixController();
    // The mode is a number; a caller that gives none gets the first mode.
    if (!inspector || !inspector->createNewTextEffect(userData.isNull() ? QStringLiteral("") : userData, string, page))
        setError(error, quillo("Error: The text effect could not be made."));
}

// Null means nothing was read. The error is set only when the page couldn't read the pasteboard,
// not when the document or the pasteboard is missing.
DocumentGravix* ServicesProvider::readPictureIntoTopDocument(Pasteboard* pasteboard, QString* error)
{
    launchFirst();
    DocumentGravix* document = frontTopDocument();
    if (!document || !pasteboard)
        return nullptr;
    GraphicView* page = document->currentPage();
    // The old selection goes first, so that what is selected afterwards is what was read;
    // autotrace relies on this.
    page->deselectAll(page);
    document->selectArrowTool();
    if (!page->readSelectionFromPasteboard(pasteboard)) {
        setError(error, quillo("Error: Pasteboard doesn't contain a picture or text Quillo can read."));
        return nullptr;
    }
    page->cleanUpDirt();
    return document;
}

void ServicesProvider::getEPS(Pasteboard* pasteboard, const QString&, QString* error)
{
    // The picture or text goes into the document; nothing is written back to the pasteboard here,
    // and the returned document isn't needed.
    readPictureIntoTopDocument(pasteboard, error);
}

// The tracer would ask for a picture file with a panel when it finds nothing to trace: the service
// traces only the picture it was handed, and says so when there is none.
void ServicesProvider::autotrace(Pasteboard* pasteboard, const QString&, QString* error)
{
    if (!pasteboard || pasteboard->availableTypeFromArray(ImagePasting::shared().readableTypes).isEmpty()) {
        // The normal path launches inside readPictureIntoTopDocument, which this early return
        // never reaches.
        launchFirst();
        setError(error, quillo("Error: Pasteboard doesn't contain an image to trace."));
        return;
    }
    DocumentGravix* document = readPictureIntoTopDocument(pasteboard, error);
    if (!document)
        return;
    const auto& selection = document->currentPage()->slist();
    // The size is tested first, so first() is never called on an empty selection. Two selected
    // graphics are refused as well, even if each could be traced.
    if (selection.size() != 1 || !selection.first()->canBeTraced()) {
        setError(error, quillo("Error: The picture handed over cannot be traced."));
        return;
    }
    TracerServices::shared().traceTIFFIn(document);
}
