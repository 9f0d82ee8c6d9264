/*
 * Runs the PostScript code windows: each document owns a window, a scroll view and a plain text
 * view, and reaches the shared output page through its controller. File-wide lists keep open
 * documents alive, and a closing one moves to a second list that is emptied later, so it outlives
 * its own close callback. Cascade position and untitled number are also shared by all windows.
 * Text comes in from files or the pasteboard and goes out to the output view, a file, the printer
 * or, by way of the general pasteboard, a page of the top document. The controller has to be set
 * and the interface loaded before the text commands can work.
 */
#include "console/ZadDocument.h"
#include "app/AppGravix.h"
#include "app/AppVorlanDesign.h"
#include "app/documents/DocumentGravix.h"
#include "app/panels/Info.h"
#include "app/panels/TextFinder.h"
#include "canvas/page/GraphicViewGravix.h"
#include "canvas/scrolling/ScrollView.h"
#include "console/EPSHeader.h"
#include "console/PSText.h"
#include "console/ZadControl.h"
#include "console/ZadOutput.h"
#include "console/ZadWindow.h"
#include "platform/appkit/interface/InterfaceLoader.h"
#include "platform/appkit/menus/Menu.h"
#include "platform/appkit/menus/MenuItem.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/pasteboard/Pasteboard.h"
#include "platform/appkit/presenters/Presenter.h"
#include "platform/appkit/printing/PrintInfo.h"
#include "platform/appkit/printing/PrintOperation.h"
#include "platform/appkit/text/Font.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/NextStepEncoding.h"
#include "platform/foundation/RegularFile.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/Windows1252Encoding.h"
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

QUILLO_DEFINE_CLASS(ZadDocument, InterfaceOwner)

namespace {

constexpr float CascadeStart = 453;
constexpr float CascadeStep = 5;

NSPoint& cascade()
{
    static NSPoint position{CascadeStart, 1};
    return position;
}

int& untitledNumber()
{
    static int number = 0;
    return number;
}

std::function<QDateTime()>& headerClock()
{
    static std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    return now;
}

std::vector<Ref<ZadDocument>>& openWindows()
{
    // Allocated and never destroyed, so no document destructor runs from here during static
    // teardown at exit.
    static auto* windows = new std::vector<Ref<ZadDocument>>();
    return *windows;
}

// Closed windows are let go of only once the close that released them has returned.
std::vector<Ref<ZadDocument>>& closedWindows()
{
    static auto* windows = new std::vector<Ref<ZadDocument>>();
    return *windows;
}

QString quillo(const char* english) { return localized(QStringLiteral("Quillo"), QString::fromLatin1(english)); }
QString vorlan(const char* english) { return localized(QStringLiteral("vorlanLib"), QString::fromLatin1(english)); }

// The console's commands, enabled only while one of its windows is key.
const char* const ConsoleCommands[] = {"makeGraphic", "anotherWindow", "pasteIn", "emitHeader", "openPS",
                                       "clearAndExecute", "execute", "copyToPS", "savePS", "savePSAs"};

// Text as ASCII bytes, a character outside it becoming "?".
QByteArray lossyASCII(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar c : text) bytes += c.unicode() < 0x80 ? char(c.unicode()) : '?';
    return bytes;
}

float screenWidth()
{
    // Without a GUI application or a screen the width is 0, which makes nextCascadePosition fall
    // back to CascadeStart for any window.
    QScreen* screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    return screen ? float(screen->geometry().width()) : 0;
}

} // namespace

ZadDocument::ZadDocument()
{
    // The outlet must be registered before loadNib, which relies on the loader filling document_
    // through it and gives up when it is still null.
    addOutlet(QStringLiteral("document"), &document_);
    registerActions();
}

ZadDocument::~ZadDocument()
{
    // The window and the text view hold plain pointers back to this object and may outlive it
    // through other references. The delegate is cleared only while it is still this one, so a
    // later delegate stays in place.
    if (window_ && window_->delegate() == this) window_->setDelegate(nullptr);
    if (text_) text_->setCodeWindow(nullptr);
}

void ZadDocument::registerActions()
{
    // Action names as the interface and menus send them, mapped to methods. Two names may share a
    // method: doFindSelection and enterSelection both take the selection as find string. A name
    // that is also in ConsoleCommands is subject to the key window check in validateMenuItem.
    const std::pair<const char*, void (ZadDocument::*)(Object*)> actions[] = {
        {"savePS", &ZadDocument::savePS},           {"savePSAs", &ZadDocument::savePSAs},
        {"openPS", &ZadDocument::openPS},           {"anotherWindow", &ZadDocument::anotherWindow},
        {"execute", &ZadDocument::execute},         {"clearAndExecute", &ZadDocument::clearAndExecute},
        {"emitHeader", &ZadDocument::emitHeader},   {"copyToPS", &ZadDocument::copyToPS},
        {"makeGraphic", &ZadDocument::makeGraphic}, {"pasteIn", &ZadDocument::pasteIn},
        {"findPanel", &ZadDocument::findPanel},     {"doFindSelection", &ZadDocument::doFindSelection},
        {"enterSelection", &ZadDocument::doFindSelection}, {"printDocument", &ZadDocument::doPrint},
    };
    // The init-capture copies the method pointer, since a structured binding cannot be captured by
    // its plain name before C++20.
    for (const auto& [name, method] : actions) addAction(QString::fromLatin1(name), [this, method = method](Object* s) { (this->*method)(s); });
    addAction(QStringLiteral("changeLayout"), [this](Object* s) {
        if (controller_) controller_->changeLayout(s);
    });
    addAction(QStringLiteral("findNext"), [](Object* s) { TextFinder::sharedInstance().findNext(s); });
    addAction(QStringLiteral("findPrevious"), [](Object* s) { TextFinder::sharedInstance().findPrevious(s); });
}

Ref<ZadDocument> ZadDocument::makeForController(ZadControl* controller)
{
    // Opening a window is one of the moments when documents closed earlier are let go.
    releaseClosed();
    Ref<ZadDocument> document = makeRef<ZadDocument>();
    // Set before loadNib, because showing the window there can already report it as key, and
    // windowDidBecomeKey passes that on to the controller.
    document->controller_ = controller;
    if (!document->loadNib()) return nullptr;
    openWindows().push_back(document);
    document->makeDocFirstResponder();
    return document;
}

Ref<ZadDocument> ZadDocument::makeFromFile(ZadControl* controller, const QString& path)
{
    // Read once just to find out whether the file can be read, so that an unreadable one never
    // flashes up a window. loadTextFromFile reads it again, and if that second read fails the new
    // window is closed.
    const QByteArray bytes = RegularFile::read(path, LargestCodeFile, RegularFile::FollowLinks);
    if (bytes.isNull()) return nullptr;
    Ref<ZadDocument> document = makeForController(controller);
    if (!document) return nullptr;
    if (!document->loadTextFromFile(path)) {
        document->window_->close();
        return nullptr;
    }
    return document;
}

std::vector<ZadDocument*> ZadDocument::openCodeWindows()
{
    std::vector<ZadDocument*> windows;
    for (const Ref<ZadDocument>& document : openWindows()) windows.push_back(document.get());
    return windows;
}

// May destroy the documents, so it must not be called from inside a method of a closed one.
void ZadDocument::releaseClosed() { closedWindows().clear(); }

bool ZadDocument::loadNib()
{
    // Both the content view and the document_ outlet are needed; if either is absent nothing is
    // shown and neither the cascade nor the untitled number moves on.
    QString error;
    Ref<View> content = InterfaceLoader::loadFile(InterfaceLoader::pathFor(QStringLiteral("ZadDocument")), this, &error);
    if (!content || !document_) {
        qWarning().noquote() << "A PostScript code window does not load:" << error;
        return false;
    }
    window_ = ZadWindow::holding(content.get());
    setUpTextView();
    placeAtCascade();
    // Counts every window loaded, including one about to receive a file, so opening a file after
    // "PS untitled 1" makes the next new window "PS untitled 3".
    untitledNumber() += 1;
    setName(QStringLiteral("%1 %2").arg(untitledName()).arg(untitledNumber()));
    // The delegate is in place before the window is ordered front, so the first key notice reaches
    // this object.
    window_->setDelegate(this);
    if (NSApp && NSApp->mainMenu()) window_->setMenu(Ref<Menu>(NSApp->mainMenu()));
    window_->makeKeyAndOrderFront();
    return true;
}

void ZadDocument::setUpTextView()
{
    document_->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
    document_->setHasVerticalScroller(true);
    // The scroller flags (no horizontal, one vertical) match the scroll view's set-up above, so
    // the text is laid out in the width left beside the scroller.
    const NSSize size = ScrollView::contentSizeForFrameSize(document_->frame().size, false, true, document_->borderType());
    text_ = makeRef<PSText>(NSMakeRect(0, 0, size.width, size.height));
    // The sizes first: the text view fits itself to its text at each change that follows.
    text_->setMinSize(size);
    // Practically no limit: the view grows downwards with its text, while its width follows the
    // scroll view and lines wrap.
    text_->setMaxSize({1e38f, 1e38f});
    text_->setVerticallyResizable(true);
    text_->setHorizontallyResizable(false);
    text_->setCodeWindow(this);
    text_->setRichText(false);
    text_->setUsesFontPanel(false);
    text_->setFont(*Font::fontWithName(QStringLiteral("Courier"), 12));
    text_->setAutoresizingMask(NSViewWidthSizable);
    text_->setDrawsBackground(true);
    text_->setSelectedRange({0, 0});
    text_->setFrame(NSMakeRect(0, 0, size.width, size.height));
    document_->setDocumentView(text_);
}

void ZadDocument::placeAtCascade()
{
    window_->setFrameOrigin(nextCascadePosition(screenWidth(), window_->frame().size.width));
}

// Returns the current place and moves the shared one 5 points left. On a screen 1440 wide, windows
// 600 wide open at x 453, 448, 443 and so on, as 840 is not below them. On one 1000 wide only 400
// is left, less than 453 or 448, so each window opens at 453.
NSPoint ZadDocument::nextCascadePosition(float screenWidth, float windowWidth)
{
    NSPoint& next = cascade();
    if (screenWidth - windowWidth < next.x) next.x = CascadeStart;
    if (next.y < 0) next.y = 1;
    const NSPoint place = next;
    next.x -= CascadeStep;
    return place;
}

void ZadDocument::resetCascade()
{
    cascade() = {CascadeStart, 1};
    untitledNumber() = 0;
}

NSPoint ZadDocument::cascadePosition() { return cascade(); }

void ZadDocument::setClock(std::function<QDateTime()> now)
{
    // An empty function restores the real clock; emitHeader calls the stored one without checking
    // it.
    headerClock() = now ? std::move(now) : [] { return QDateTime::currentDateTime(); };
}

bool ZadDocument::isConsoleDelegate(const WindowDelegate* delegate)
{
    return delegate && (dynamic_cast<const ZadDocument*>(delegate) || dynamic_cast<const ZadControl*>(delegate));
}

QString ZadDocument::untitledName() { return quillo("PS untitled"); }

QString ZadDocument::text() const { return text_ ? text_->string() : QString(); }

void ZadDocument::setText(const QString& text)
{
    text_->setString(text);
    text_->setSelectedRange({0, 0});
}

bool ZadDocument::loadTextFromFile(const QString& path)
{
    const QByteArray bytes = RegularFile::read(path, LargestCodeFile, RegularFile::FollowLinks);
    // Null alone means failure; an empty array is loaded as empty text. The check comes before any
    // change, so a failed read leaves text, name and edited mark as they were.
    if (bytes.isNull()) return false;
    setText(Windows1252Encoding::decode(bytes));
    window_->display();
    setName(path);
    // Follows setText, so that an edit notice caused by replacing the text does not leave the
    // window marked as edited.
    window_->setDocumentEdited(false);
    makeDocFirstResponder();
    return true;
}

// ---- Names

QString ZadDocument::filename()
{
    // setNameAndDirectory calls back here for the window title. The recursion ends because it has
    // given name_ a value by then.
    if (name_.isEmpty() && directory_.isEmpty()) setNameAndDirectory(QString(), QString());
    if (name_.isEmpty()) return QString();
    return directory_.isEmpty() ? name_ : QDir(directory_).filePath(name_);
}

// Splits at the last slash: "/tmp/a.ps" gives "a.ps" in "/tmp", "/a.ps" gives "a.ps" in "/". With
// no slash, or one at the very end, the whole string is the name and no directory is passed on. A
// null path changes nothing.
bool ZadDocument::setName(const QString& path)
{
    if (path.isNull()) return true;
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0 || slash == path.size() - 1) return setNameAndDirectory(path, QString());
    return setNameAndDirectory(path.mid(slash + 1), slash == 0 ? QStringLiteral("/") : path.left(slash));
}

bool ZadDocument::setNameAndDirectory(const QString& name, const QString& directory)
{
    // An empty name invents an untitled one only if there is none yet; otherwise the present name
    // stays.
    if (name.isEmpty() && name_.isEmpty()) {
        untitledNumber() += 1;
        name_ = QStringLiteral("%1%2").arg(untitledName()).arg(untitledNumber());
    } else if (!name.isEmpty()) {
        name_ = name;
    }
    // Only an absolute directory replaces the present one. With a relative or empty one the old
    // directory is kept, or the current directory is taken if none was set.
    if (!directory.isEmpty() && directory.startsWith(QLatin1Char('/'))) {
        directory_ = directory;
    } else if (directory_.isEmpty()) {
        auto* app = dynamic_cast<AppVorlanDesign*>(NSApp);
        directory_ = app ? app->currentDirectory() : QDir::currentPath();
    }
    if (window_) window_->setTitleWithRepresentedFilename(filename());
    return true;
}

// ---- Files

bool ZadDocument::saveDocument(const QString& path)
{
    const QString code = text();
    // The platform's byte encoding when it holds the text, else UTF-8, which loses nothing.
    const QByteArray bytes = Windows1252Encoding::canEncode(code) ? Windows1252Encoding::encode(code) : code.toUtf8();
    if (!AtomicFile::write(path, bytes)) {
        NSRunAlertPanel(QString(), vorlan("Can't save file."), vorlan("OK"));
        return true;
    }
    // Reached only after a successful write, so a failed save keeps the old name and the edited
    // mark.
    setName(path);
    window_->setDocumentEdited(false);
    return true;
}

QString ZadDocument::chooseSavePath()
{
    SavePanelRequest request;
    request.title = ZadControl::savePanelTitle();
    const PanelAnswer answer = Presenter::current()->runSavePanel(request);
    return answer.ok ? answer.path() : QString();
}

void ZadDocument::savePS(Object*)
{
    // Names made here start with untitledName(), with or without a space before the number, and
    // that prefix is what sends the user to the save panel.
    if (!name_.isEmpty() && !name_.startsWith(untitledName())) {
        saveDocument(filename());
        return;
    }
    if (const QString path = chooseSavePath(); !path.isEmpty()) saveDocument(path);
}

void ZadDocument::savePSAs(Object*)
{
    if (const QString path = chooseSavePath(); !path.isEmpty()) saveDocument(path);
}

void ZadDocument::openPS(Object*)
{
    OpenPanelRequest request;
    request.title = ZadControl::openPanelTitle();
    request.allowedFileTypes = ZadControl::codeFileTypes();
    const PanelAnswer answer = Presenter::current()->runOpenPanel(request);
    // A cancelled panel is silent; the alert is for a chosen file that could not be read.
    if (answer.ok && !loadTextFromFile(answer.path())) NSRunAlertPanel(QString(), vorlan("Can't open file."), vorlan("OK"));
}

void ZadDocument::anotherWindow(Object* sender)
{
    if (controller_) controller_->newWindow(sender);
}

void ZadDocument::orderCodeWindowFront(Object*)
{
    window_->makeKeyAndOrderFront();
    makeDocFirstResponder();
}

void ZadDocument::makeDocFirstResponder()
{
    if (window_ && text_) window_->makeFirstResponder(text_.get());
}

void ZadDocument::textDidEdit()
{
    if (!window_->isDocumentEdited()) window_->setDocumentEdited(true);
}

// ---- Running

void ZadDocument::execute(Object*) { executeWithClear(true); }

void ZadDocument::clearAndExecute(Object*)
{
    if (controller_ && controller_->outputWindow()) controller_->outputWindow()->orderFront();
    executeWithClear(true);
}

// The output view clears its page before every run, whatever the flag.
void ZadDocument::executeWithClear(bool)
{
    ZadOutput* output = controller_ ? controller_->outputView() : nullptr;
    if (!output) return;
    const QString code = text();
    // Code that the byte encoding cannot hold is not run at all; the output window comes forward
    // and says so in its title.
    if (Windows1252Encoding::canEncode(code)) {
        output->executePostScriptData(Windows1252Encoding::encode(code));
    } else if (output->window()) {
        output->window()->orderFront();
        output->window()->setTitle(ZadOutput::notConvertedTitle());
    }
    makeDocFirstResponder();
}

// ---- The header

bool ZadDocument::hasHeader()
{
    // True means makeGraphic may go on. "OK" stops so the user can drag out a box, "Try Anyway"
    // goes on with the code unchanged, and "Insert Header" adds the header first and then goes on.
    if (EPSHeader::looksConforming(text())) return true;
    const int answer = NSRunAlertPanel(
        quillo("User Generated Graphic"),
        quillo("Code does not look conforming. To add a bounding box, click and drag out a rectangle around your "
               "graphic, then click on 'Header' button"),
        vorlan("OK"), quillo("Try Anyway"), quillo("Insert Header"));
    if (answer == NSAlertDefaultReturn) return false;
    if (answer == NSAlertOtherReturn) emitHeader();
    return true;
}

void ZadDocument::emitHeader(Object*)
{
    const QString header = EPSHeader::text(name_, EPSHeader::dateText(headerClock()()), Info::loginName(), headerBox());
    // The selection is saved before the insertion at the start and then shifted by the header's
    // length, so the same code stays selected: with a header of 200 characters, {10, 5} becomes
    // {210, 5}.
    const TextRange selection = text_->selectedRange();
    text_->setSelectedRange({0, 0});
    text_->insertText(header);
    text_->setSelectedRange({selection.location + int(header.size()), selection.length});
    makeDocFirstResponder();
}

// An empty box would make an EPS file that no reader places, so Make Graphic's Insert Header would make
// nothing.
NSRect ZadDocument::headerBox() const
{
    ZadOutput* output = controller_ ? controller_->outputView() : nullptr;
    if (!output) return NSRect{};
    const NSRect dragged = output->copyRect();
    // Both sides must be positive: a box of 50 by 0 is passed over, and an output frame of 612 by
    // 792 gives 0, 0, 612, 792 instead.
    if (dragged.size.width > 0 && dragged.size.height > 0) return dragged;
    return NSMakeRect(0, 0, output->frame().size.width, output->frame().size.height);
}

// ---- The pasteboard

void ZadDocument::copyToPS(Object*)
{
    const QString code = text();
    // Empty code leaves the pasteboard's contents alone. Otherwise the types are declared before
    // their data is set: PostScript as ASCII bytes, the string with all its characters.
    if (!code.isEmpty()) {
        Pasteboard* board = Pasteboard::general();
        board->declareTypes({NSPostScriptPboardType, NSStringPboardType}, nullptr);
        board->setData(lossyASCII(code), NSPostScriptPboardType);
        board->setString(code, NSStringPboardType);
    }
    makeDocFirstResponder();
}

// Hands the code over through the general pasteboard, so whatever the user had copied is replaced,
// even when there turns out to be no document or page to paste into.
void ZadDocument::makeGraphic(Object*)
{
    if (!hasHeader()) {
        makeDocFirstResponder();
        return;
    }
    copyToPS();
    auto* app = dynamic_cast<AppGravix*>(NSApp);
    Window* target = app ? app->topDocument() : nullptr;
    auto* document = target ? dynamic_cast<DocumentGravix*>(target->delegate()) : nullptr;
    if (!document || !document->currentPage()) return;
    target->makeKeyAndOrderFront();
    document->currentPage()->paste(nullptr);
    // The pointer cannot be null here: without the application there is no target, hence no
    // document, and the method has already returned.
    app->setCurrentGraphic(nullptr);
}

void ZadDocument::pasteIn(Object*)
{
    Pasteboard* board = Pasteboard::general();
    // PostScript data is preferred over other types and decoded from the NeXTSTEP encoding; if it
    // is absent or empty, the text view does its ordinary paste.
    const QByteArray postScript = board->availableTypeFromArray({NSPostScriptPboardType}).isEmpty()
        ? QByteArray()
        : board->dataForType(NSPostScriptPboardType);
    if (!postScript.isEmpty())
        text_->insertText(NextStepEncoding::decode(postScript));
    else
        text_->performAction(QStringLiteral("paste"), nullptr);
    window_->makeKeyAndOrderFront();
    makeDocFirstResponder();
}

// ---- Finding and printing

void ZadDocument::findPanel(Object* sender)
{
    TextFinder::sharedInstance().orderFrontFindPanel(sender);
    makeDocFirstResponder();
}

void ZadDocument::doFindSelection(Object*)
{
    const TextRange selection = text_->selectedRange();
    if (selection.length == 0) {
        Application::beep();
        return;
    }
    TextFinder::sharedInstance().setFindString(text().mid(selection.location, selection.length));
}

void ZadDocument::doPrint(Object*)
{
    // One set of print settings for all code windows, made at the first print and reused for the
    // run. It is made the shared one before each job, replacing whichever was shared until then.
    static auto* printInfo = new Ref<PrintInfo>();
    if (!*printInfo) *printInfo = ZadControl::defaultPrintInfoWithMargins(24);
    PrintInfo::setSharedPrintInfo(*printInfo);
    Ref<PrintOperation> job = PrintOperation::printOperationWithView(text_.get(), printInfo->get());
    job->setShowPanels(true);
    if (!job->runOperation() && !job->wasCancelled())
        NSRunAlertPanel(vorlan("Print"), job->failureReason(), vorlan("OK"));
}

bool ZadDocument::validateMenuItem(MenuItem* item)
{
    // Only the listed commands depend on the key window: savePS is disabled while some other
    // window is key, whereas findPanel is not in the list and stays enabled.
    for (const char* command : ConsoleCommands)
        if (item->action() == QLatin1String(command)) {
            Window* key = NSApp ? NSApp->keyWindow() : nullptr;
            return key && isConsoleDelegate(key->delegate());
        }
    return true;
}

// ---- The window

void ZadDocument::windowWillClose(Window*)
{
    // The controller is told first, while this document is still in the open list, because it
    // holds only a plain pointer to the last code window.
    if (controller_) controller_->codeWindowClosed(this);
    auto& open = openWindows();
    auto it = std::find_if(open.begin(), open.end(), [this](const Ref<ZadDocument>& d) { return d.get() == this; });
    if (it != open.end()) {
        // The second reference is stored before the first is erased. Erasing first could drop the
        // last one and destroy this object while its own method is running.
        closedWindows().push_back(*it);
        open.erase(it);
    }
}

void ZadDocument::windowWillMiniaturize(Window*)
{
    if (controller_ && controller_->outputWindow()) controller_->outputWindow()->orderOut();
}

void ZadDocument::windowDidBecomeKey(Window*)
{
    if (controller_) controller_->codeWindowBecameKey(this);
}

void ZadDocument::windowDidResignKey(Window*) { makeDocFirstResponder(); }
