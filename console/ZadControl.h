#pragma once
#include "platform/appkit/interface/InterfaceOwner.h"
#include "platform/appkit/views/WindowDelegate.h"
#include "platform/foundation/Geometry.h"
#include <QPointer>
#include <QString>

class Button;
class PrintInfo;
class ScrollView;
class ZadDocument;
class ZadOutput;
class ZadWindow;

// The console's one controller: the shared output window with its page size and print settings, the
// open and save panels of code files, and new code windows. The commands of the PostScript menu that
// belong to a code window go, while the output window is key, to the code window last used.
class ZadControl : public InterfaceOwner, public WindowDelegate {
    QUILLO_CLASS(ZadControl)
public:
    ZadControl();
    ~ZadControl() override;

    // Made, loaded and shown on first use, kept for the run.
    static ZadControl* sharedInstance();
    // Whether the console was made.
    static bool exists();
    // Closes the code windows and lets the console go (the next use makes it again).
    static void releaseShared();

    // Loads the output window from resources/interface/User.ui; NO (logged) when it does not load.
    bool loadNib();
    ZadOutput* outputView() const { return outputView_.get(); }
    ZadWindow* outputWindow() const { return outputWindow_.get(); }
    PrintInfo* printInfo() const { return printInfo_.get(); }
    QString filename() const;

    void createWindow(Object* sender = nullptr);
    ZadDocument* newWindow(Object* sender = nullptr);
    void openDocument(Object* sender = nullptr);
    bool appOpenFile(const QString& path);
    // The panels' requests for code files.
    static QString openPanelTitle();
    static QString savePanelTitle();
    static QStringList codeFileTypes();

    // The output page takes the paper size, limited to 72 ... 1728 points each way (the paper too).
    void setPageSizeFromPrintInfo();
    void changeLayout(Object* sender = nullptr);
    void updateOutputWindowSize();
    NSSize maxWindowSize() const { return maxWindowSize_; }
    void doPrint(Object* sender = nullptr);
    // The application's default print settings with all four margins set to the same width.
    static Ref<PrintInfo> defaultPrintInfoWithMargins(float margin);
    void findPanel(Object* sender = nullptr);

    // The code window the output window's commands go to.
    void codeWindowBecameKey(ZadDocument* document);
    void codeWindowClosed(ZadDocument* document);
    ZadDocument* lastCodeWindow() const { return lastCodeWindow_; }

    bool validateMenuItem(MenuItem* item) override;

    // WindowDelegate.
    NSSize windowWillResizeToSize(Window* window, NSSize proposed) override;
    void windowDidResize(Window* window) override;
    void windowDidMove(Window* window) override;
    void windowDidBecomeKey(Window* window) override;
    bool windowShouldClose(Window* window) override;

    static constexpr float SmallestPage = 72;
    static constexpr float LargestPage = 1728;
    // The strip under the output that holds the Stop button.
    static constexpr float ButtonStripHeight = 34;

private:
    void registerActions();
    void keepTopOnScreen(Window* window);
    void forwardToCodeWindow(const QString& action, Object* sender);

    Ref<PrintInfo> printInfo_;
    Ref<ZadWindow> outputWindow_;
    Ref<ZadOutput> outputView_;
    Ref<ScrollView> scrollView_;
    Ref<Button> stopButton_;
    NSSize maxWindowSize_{};
    ZadDocument* lastCodeWindow_ = nullptr;
};
