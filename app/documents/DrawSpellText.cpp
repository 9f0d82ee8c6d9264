/*
 * Edits text while keeping its links through copy, cut and paste, and turns drops into links or
 * colour. The constructor binds the action names to these versions, which use the inherited copy()
 * and paste() for the text itself. Links are carried only when the delegate is a TextGraphic. A
 * drop is handled in three calls: draggingEntered() offers an operation, performDragOperation()
 * accepts it and concludeDragOperation() does the work. Spelling commands are passed to the page
 * of the document that is the window's delegate.
 */
#include "app/documents/DrawSpellText.h"
#include "app/documents/DocumentGravix.h"
#include "canvas/exchange/DroppedLink.h"
#include "canvas/page/GraphicViewVorlanDesign.h"
#include "graphics/text/TextGraphic.h"
#include "graphics/text/TextLinkPasteboard.h"
#include "graphics/text/TextViewLinks.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/pasteboard/ColorPasteboard.h"
#include "platform/appkit/pasteboard/Pasteboard.h"
#include "platform/appkit/views/Window.h"

QUILLO_DEFINE_CLASS(DrawSpellText, TextView)

namespace {
// Shared by all these text views, and null until setFileLinkPath() is called.
QString (*fileLinkPath)(const QString&, const QString&) = nullptr;

bool holdsLinkTypes(const QStringList& types)
{
    return types.contains(WebURLPboardType) || types.contains(WebURLTitlePboardType);
}
}

DrawSpellText::DrawSpellText(NSRect frame) : TextView(frame)
{
    addAction(QStringLiteral("checkSpelling"), [this](Object* sender) { checkSpelling(sender); });
    addAction(QStringLiteral("ignoreSpelling"), [this](Object* sender) { ignoreSpelling(sender); });
    addAction(QStringLiteral("copy"), [this](Object*) { copyWithLinks(); });
    addAction(QStringLiteral("cut"), [this](Object*) { cutWithLinks(); });
    addAction(QStringLiteral("paste"), [this](Object*) { pasteWithLinks(); });
}

void DrawSpellText::setFileLinkPath(QString (*relativePath)(const QString&, const QString&))
{
    fileLinkPath = relativePath;
}

void DrawSpellText::checkSpelling(Object* sender)
{
    passToPage(QStringLiteral("checkSpelling"), sender);
}

void DrawSpellText::ignoreSpelling(Object* sender)
{
    passToPage(QStringLiteral("ignoreSpelling"), sender);
}

void DrawSpellText::passToPage(const QString& action, Object* sender)
{
    // Without a window, a document as its delegate or a current page, the command is dropped.
    auto* document = window() ? dynamic_cast<DocumentVorlanDesign*>(window()->delegate()) : nullptr;
    if (document && document->view())
        document->view()->performAction(action, sender);
}

// ---- Text links through the pasteboard

// The text copy declares the pasteboard afresh, so a copy without links leaves none behind.
void DrawSpellText::copyWithLinks()
{
    const bool fromGraphic = dynamic_cast<TextGraphic*>(delegate()) != nullptr;
    const QList<Ref<HTMLRecord>> links =
        fromGraphic ? TextGraphic::linkListInRange(selectedRange(), text()) : QList<Ref<HTMLRecord>>();
    copy();
    if (links.isEmpty() || selectedRange().length == 0) return;
    Pasteboard* board = Pasteboard::general();
    // The type is added to what copy() has just declared, which keeps the text on the pasteboard.
    // Adding it before copy() would lose it.
    board->addTypes({TextLinkPasteboard::PboardType}, nullptr);
    board->setData(TextLinkPasteboard::archive(links), TextLinkPasteboard::PboardType);
}

void DrawSpellText::cutWithLinks()
{
    // Checked first, so a cut that can remove nothing leaves the pasteboard as it was.
    if (!isEditable() || selectedRange().length == 0) return;
    copyWithLinks();
    deleteSelection();
}

QList<Ref<HTMLRecord>> DrawSpellText::getLinksFromPB(int pastedLength)
{
    Pasteboard* board = Pasteboard::general();
    if (!board->types().contains(TextLinkPasteboard::PboardType)) return {};
    return TextLinkPasteboard::decode(board->dataForType(TextLinkPasteboard::PboardType), pastedLength);
}

void DrawSpellText::pasteWithLinks()
{
    // Both values must be read before paste() replaces the selection. With 10 characters, 3 of
    // them selected, before is 7; if the text is 12 long afterwards, 5 were pasted, and their
    // links are inserted from start.
    const int start = selectedRange().location;
    const int before = text().length() - selectedRange().length;
    paste();
    // Other delegates get the plain text paste only.
    if (!dynamic_cast<TextGraphic*>(delegate())) return;
    const QList<Ref<HTMLRecord>> links = getLinksFromPB(text().length() - before);
    if (links.isEmpty()) return;
    TextViewLinks linker(*this);
    if (!linker.linkedGraphic()->htmlRecord()) linker.getHTMLRecord();
    TextGraphic::insertLinks(&links, mutableText(), start);
    // The links are put into the mutable text directly, so the change is announced once they are
    // in.
    textDidChange();
}

// ---- Drops

unsigned DrawSpellText::draggingEntered(DraggingInfo* info)
{
    const QStringList types = info->draggingPasteboard()->types();
    const bool empty = selectedRange().length == 0;
    // A web link can be dropped without a selection, offered then as a copy; over selected text it
    // is offered as a link.
    if (holdsLinkTypes(types)) return empty ? NSDragOperationCopy : NSDragOperationLink;
    // Colours and files act on selected text, so without a selection they are refused.
    if (types.contains(NSColorPboardType) || types.contains(NSFilenamesPboardType))
        return empty ? NSDragOperationNone : NSDragOperationGeneric;
    return NSDragOperationNone;
}

bool DrawSpellText::performDragOperation(DraggingInfo* info)
{
    const QStringList types = info->draggingPasteboard()->types();
    if (holdsLinkTypes(types)) return true;
    // Keeps to the same rule as draggingEntered(): colours and files need a selection.
    return (types.contains(NSColorPboardType) || types.contains(NSFilenamesPboardType)) && selectedRange().length > 0;
}

void DrawSpellText::concludeDragOperation(DraggingInfo* info)
{
    Pasteboard* board = info->draggingPasteboard();
    const QStringList types = board->types();
    // The first matching type decides: web link, then files, then colour. A drag that carries both
    // a web link and a colour does not change the colour.
    if (types.contains(WebURLPboardType)) {
        const std::optional<DroppedLink> link = DroppedLink::fromPasteboard(board);
        // The window comes forward only if a link was really made.
        if (link && !link->url.isEmpty() && TextViewLinks(*this).urlFromURI(link->url, link->title, false, 1, {}, {}))
            comeForward();
    } else if (types.contains(NSFilenamesPboardType)) {
        if (linkFiles(board->propertyListForType(NSFilenamesPboardType))) comeForward();
    } else if (types.contains(NSColorPboardType)) {
        if (Ref<Color> color = ColorPasteboard::colorFromPasteboard(board)) setTextColor(color);
    }
}

bool DrawSpellText::linkFiles(const QStringList& paths)
{
    auto* document = window() ? dynamic_cast<DocumentGravix*>(window()->delegate()) : nullptr;
    // Without a path converter no file can be linked.
    if (!fileLinkPath) return false;
    const QString folder = document ? document->destinationDirectory() : QString();
    TextViewLinks linker(*this);
    // Stops at the first file that becomes a link, so one drop links one file at most; later paths
    // are tried only if the earlier ones fail. Without a document the folder passed is empty.
    for (const QString& path : paths)
        if (linker.urlFromFile(fileLinkPath(path, folder))) return true;
    return false;
}

void DrawSpellText::comeForward()
{
    if (Window* window = this->window()) window->makeKeyAndOrderFront();
    if (NSApp) NSApp->updateWindows();
}
