/*
 * Runs the PostScript console's output window and opens its code windows. The single controller is
 * made on first use: loadNib builds the window, and the page size from the print info sets the
 * output view's size and, through it, the largest window size. Code windows report when they
 * become key or close, so that the controller knows the last one used and can forward commands
 * from the output window to it. Closing the output window only hides it; releaseShared ends the
 * controller.
 */
#include "console/ZadControl.h"
#include "app/AppGravix.h"
#include "app/pages/DrawPageLayout.h"
#include "app/panels/TextFinder.h"
#include "canvas/scrolling/ScrollView.h"
#include "console/ZadDocument.h"
#include "console/ZadOutput.h"
#include "console/ZadWindow.h"
#include "platform/appkit/controls/Button.h"
#include "platform/appkit/interface/InterfaceLoader.h"
#include "platform/appkit/menus/MenuItem.h"
#include "platform/appkit/printing/PrintInfo.h"
#include "platform/appkit/printing/PrintOperation.h"
#include "platform/appkit/presenters/Presenter.h"
#include "platform/foundation/StringTable.h"
#include <QDebug>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

QUILLO_DEFINE_CLASS(ZadControl, InterfaceOwner)

namespace {

// The reference lives behind a pointer that is never deleted, so no controller is destroyed during
// static destruction at exit. Only releaseShared empties it.
Ref<ZadControl>& shared()
{
    static auto* console = new Ref<ZadControl>();
    return *console;
}

// The commands of a code window that the output window passes on to the code window last used.
const char* const CodeWindowCommands[] = {"execute", "clearAndExecute", "emitHeader", "copyToPS", "pasteIn",
                                          "makeGraphic", "savePS", "savePSAs"};

// Answers 0 without an application or a screen, which keepTopOnScreen takes as no limit.
float screenHeight()
{
    QScreen* screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    return screen ? float(screen->geometry().height()) : 0;
}

void setAllMargins(PrintInfo& printInfo, float margin)
{
    printInfo.setLeftMargin(margin);
    printInfo.setRightMargin(margin);
    printInfo.setTopMargin(margin);
    printInfo.setBottomMargin(margin);
}

float limited(float side) { return std::clamp(side, ZadControl::SmallestPage, ZadControl::LargestPage); }

} // namespace

ZadControl::ZadControl()
{
    // The outlets have to be registered before loadNib, which loads the interface with this object
    // as owner and fails if either is still null.
    addOutlet(QStringLiteral("scrollView"), &scrollView_);
    addOutlet(QStringLiteral("stopButton"), &stopButton_);
    registerActions();
}

ZadControl::~ZadControl()
{
    // Others may still hold the window, so its pointer back to this object is cleared.
    if (outputWindow_) outputWindow_->setDelegate(nullptr);
}

void ZadControl::registerActions()
{
    addAction(QStringLiteral("stopRun"), [this](Object*) {
        if (outputView_) outputView_->stopRun();
    });
    addAction(QStringLiteral("changeLayout"), [this](Object* s) { changeLayout(s); });
    addAction(QStringLiteral("printDocument"), [this](Object* s) { doPrint(s); });
    addAction(QStringLiteral("anotherWindow"), [this](Object* s) { newWindow(s); });
    addAction(QStringLiteral("openPS"), [this](Object* s) { openDocument(s); });
    addAction(QStringLiteral("findPanel"), [this](Object* s) { findPanel(s); });
    for (const char* command : CodeWindowCommands) {
        const QString action = QString::fromLatin1(command);
        // The name is captured by value: each action keeps its own after the loop has moved on.
        addAction(action, [this, action](Object* s) { forwardToCodeWindow(action, s); });
    }
}

ZadControl* ZadControl::sharedInstance()
{
    if (!shared()) {
        // The controller is stored only once its window has loaded. After a failure nothing is
        // kept, and the next call tries again.
        Ref<ZadControl> made = makeRef<ZadControl>();
        if (!made->loadNib()) return nullptr;
        shared() = made;
    }
    return shared().get();
}

bool ZadControl::exists() { return bool(shared()); }

void ZadControl::releaseShared()
{
    // The code windows close first, while the controller they report to still exists. Only then is
    // the output window hidden and the reference dropped, and the closed documents are released
    // last.
    for (ZadDocument* document : ZadDocument::openCodeWindows()) document->window()->close();
    if (shared() && shared()->outputWindow_) shared()->outputWindow_->orderOut();
    shared() = nullptr;
    ZadDocument::releaseClosed();
}

QString ZadControl::filename() const { return localized(QStringLiteral("Quillo"), QStringLiteral("PS Output Window")); }

bool ZadControl::loadNib()
{
    QString error;
    Ref<View> content = InterfaceLoader::loadFile(InterfaceLoader::pathFor(QStringLiteral("User")), this, &error);
    if (!content || !scrollView_ || !stopButton_) {
        qWarning().noquote() << "The PostScript console's window does not load:" << error;
        return false;
    }
    outputWindow_ = ZadWindow::holding(content.get());
    scrollView_->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
    stopButton_->setAutoresizingMask(NSViewMaxXMargin | NSViewMaxYMargin);
    scrollView_->setHasHorizontalScroller(true);
    scrollView_->setHasVerticalScroller(true);
    scrollView_->setBorderType(NSLineBorder);
    // This size lasts only until setPageSizeFromPrintInfo is called below.
    outputView_ = makeRef<ZadOutput>(NSMakeRect(0, 0, 612, 792));
    outputView_->setStopButton(stopButton_.get());
    scrollView_->setDocumentView(outputView_);
    outputWindow_->setBackgroundColor(Qt::white);
    outputWindow_->setDelegate(this);
    // The print info, the output view and the window all have to exist before the page size is
    // set, since that call uses all three.
    printInfo_ = defaultPrintInfoWithMargins(0);
    setPageSizeFromPrintInfo();
    outputWindow_->setTitle(filename());
    outputWindow_->display();
    outputWindow_->orderFront();
    return true;
}

void ZadControl::setPageSizeFromPrintInfo()
{
    const NSSize paper = printInfo_->paperSize();
    const NSSize page{limited(paper.width), limited(paper.height)};
    // The limited size is written back, so that the print info and the output view agree on the
    // page.
    if (page != paper) printInfo_->setPaperSize(page);
    outputView_->setPageSize(page);
    updateOutputWindowSize();
}

void ZadControl::updateOutputWindowSize()
{
    // The window never needs to be larger than the whole page with its scrollers and border, plus
    // the strip that holds the button.
    NSSize scrolled = ScrollView::frameSizeForContentSize(outputView_->frame().size, true, true, NSLineBorder);
    const NSSize largest{scrolled.width, scrolled.height + ButtonStripHeight};
    // Stored before the early return below, so that later resizing by the user is limited in
    // either case.
    maxWindowSize_ = largest;
    const NSSize content = outputWindow_->contentSize();
    if (content.width == 0) return;
    // Each side shrinks on its own and none grows: with a largest size of 600 by 800, a content of
    // 700 by 500 becomes 600 by 500.
    if (content.width > largest.width || content.height > largest.height)
        outputWindow_->setContentSize({std::min(content.width, largest.width), std::min(content.height, largest.height)});
}

void ZadControl::changeLayout(Object*)
{
    // An answer of 0 from the panel leaves the view and the window as they are.
    if (DrawPageLayout::pageLayout().runModalForUnits(2, printInfo_.get()) != 0) setPageSizeFromPrintInfo();
}

void ZadControl::doPrint(Object*)
{
    if (!printInfo_) printInfo_ = defaultPrintInfoWithMargins(0);
    // These margins stay in the console's print info after the job; the page size is not touched.
    setAllMargins(*printInfo_, 24);
    PrintInfo::setSharedPrintInfo(printInfo_);
    Ref<PrintOperation> job = PrintOperation::printOperationWithView(outputView_.get(), printInfo_.get());
    job->setShowPanels(true);
    // A cancelled job also answers false, but only a real failure shows an alert.
    if (!job->runOperation() && !job->wasCancelled())
        NSRunAlertPanel(localized(QStringLiteral("vorlanLib"), QStringLiteral("Print")), job->failureReason(),
                        localized(QStringLiteral("vorlanLib"), QStringLiteral("OK")));
}

Ref<PrintInfo> ZadControl::defaultPrintInfoWithMargins(float margin)
{
    auto* app = dynamic_cast<AppGravix*>(NSApp);
    // Works on a copy, so that the console's margins and paper size do not change the
    // application's defaults.
    Ref<PrintInfo> printInfo = (app ? app->defaultPrintInfo() : PrintInfo::defaultPrintInfo())->copy();
    setAllMargins(*printInfo, margin);
    return printInfo;
}

void ZadControl::findPanel(Object* sender) { TextFinder::sharedInstance().orderFrontFindPanel(sender); }

void ZadControl::createWindow(Object* sender)
{
    outputWindow_->orderFront();
    newWindow(sender);
}

ZadDocument* ZadControl::newWindow(Object*)
{
    Ref<ZadDocument> document = ZadDocument::makeForController(this);
    if (!document) return nullptr;
    document->orderCodeWindowFront();
    return document.get();
}

QString ZadControl::openPanelTitle() { return localized(QStringLiteral("Quillo"), QStringLiteral("Open PostScript")); }
QString ZadControl::savePanelTitle() { return localized(QStringLiteral("Quillo"), QStringLiteral("Save Postscript")); }
// Files without an extension are code files too, so the panel shows every file.
QStringList ZadControl::codeFileTypes() { return {}; }

void ZadControl::openDocument(Object*)
{
    OpenPanelRequest request;
    request.title = openPanelTitle();
    request.allowedFileTypes = codeFileTypes();
    const PanelAnswer answer = Presenter::current()->runOpenPanel(request);
    if (!answer.ok) return;
    if (!appOpenFile(answer.path()))
        NSRunAlertPanel(localized(QStringLiteral("Quillo"), QStringLiteral("User Code")),
                        localized(QStringLiteral("vorlanLib"), QStringLiteral("Can't open file.")),
                        localized(QStringLiteral("vorlanLib"), QStringLiteral("OK")));
}

// Shows no alert itself: false tells the caller that no document could be made from the file, and
// openDocument then reports it.
bool ZadControl::appOpenFile(const QString& path)
{
    Ref<ZadDocument> document = ZadDocument::makeFromFile(this, path);
    if (!document) return false;
    document->orderCodeWindowFront();
    return true;
}

void ZadControl::codeWindowBecameKey(ZadDocument* document) { lastCodeWindow_ = document; }

void ZadControl::codeWindowClosed(ZadDocument* document)
{
    // Clearing the pointer keeps forwardToCodeWindow from calling a closed window. When another
    // window closes, the last one used stays the target.
    if (lastCodeWindow_ == document) lastCodeWindow_ = nullptr;
}

void ZadControl::forwardToCodeWindow(const QString& action, Object* sender)
{
    if (lastCodeWindow_) lastCodeWindow_->performAction(action, sender);
}

bool ZadControl::validateMenuItem(MenuItem* item)
{
    // The forwarded commands are enabled only while the output window is key and a code window is
    // known; other items are always enabled.
    for (const char* command : CodeWindowCommands)
        if (item->action() == QLatin1String(command)) return lastCodeWindow_ != nullptr && outputWindow_->isKeyWindow();
    return true;
}

NSSize ZadControl::windowWillResizeToSize(Window*, NSSize proposed)
{
    // A width of 0 means that no largest size has been worked out, so the proposed size passes
    // unchanged.
    if (maxWindowSize_.width == 0) return proposed;
    return {std::min(proposed.width, maxWindowSize_.width), std::min(proposed.height, maxWindowSize_.height)};
}

void ZadControl::keepTopOnScreen(Window* window)
{
    const NSRect frame = window->frame();
    const float top = screenHeight();
    // The y axis runs upward, so the top edge is origin plus height. On a screen 1000 high, a
    // window 400 high at y 700 reaches 1100 and moves to y 600. If that move calls back here, the
    // top equals the limit and nothing more happens.
    if (top > 0 && frame.origin.y + frame.size.height > top) window->setFrameOrigin({frame.origin.x, top - frame.size.height});
}

void ZadControl::windowDidResize(Window* window) { keepTopOnScreen(window); }
void ZadControl::windowDidMove(Window* window) { keepTopOnScreen(window); }

void ZadControl::windowDidBecomeKey(Window*) { PrintInfo::setSharedPrintInfo(printInfo_); }

// Closing the output window ends a run under way at once; the window itself only goes off the screen.
bool ZadControl::windowShouldClose(Window* window)
{
    if (outputView_->isRunning()) outputView_->stopRun();
    window->orderOut();
    // Refusing the close keeps the window and its view, so that createWindow can bring them
    // forward again.
    return false;
}
