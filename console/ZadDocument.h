#pragma once
#include "platform/appkit/interface/InterfaceOwner.h"
#include "platform/appkit/text/TextView.h"
#include "platform/appkit/views/WindowDelegate.h"
#include <QDateTime>
#include <functional>

class PSText;
class ScrollView;
class ZadControl;
class ZadWindow;

// A code window: one PostScript program as plain text, loaded from and saved to a file, run in the
// console's output window, checked for a conforming start, given an EPS header with the rectangle
// dragged out on the output, copied as PostScript and made into a graphic of the frontmost document.
class ZadDocument : public InterfaceOwner, public WindowDelegate {
    QUILLO_CLASS(ZadDocument)
public:
    ZadDocument();
    ~ZadDocument() override;

    // A new window from resources/interface/ZadDocument.ui, on screen at the cascade position; null when
    // the interface file does not load.
    static Ref<ZadDocument> makeForController(ZadControl* controller);
    // A new window with the file's text, or null (and no window) when the file cannot be read.
    static Ref<ZadDocument> makeFromFile(ZadControl* controller, const QString& path);
    // The code windows open now.
    static std::vector<ZadDocument*> openCodeWindows();
    // Lets the closed windows go.
    static void releaseClosed();

    // Code files are read whole only when they are regular files of at most this size.
    static constexpr qint64 LargestCodeFile = qint64(8) << 20;
    // Loads the file's text into this window and takes its name; NO, with the window as it was, when it
    // cannot be read.
    bool loadTextFromFile(const QString& path);

    ZadWindow* window() const { return window_.get(); }
    PSText* textView() const { return text_.get(); }
    ZadControl* controller() const { return controller_; }
    QString text() const;
    void setText(const QString& text);
    const QString& docName() const { return name_; }
    const QString& directory() const { return directory_; }
    QString filename();
    bool setName(const QString& path);
    bool setNameAndDirectory(const QString& name, const QString& directory);
    static QString untitledName();

    bool saveDocument(const QString& path);
    void savePS(Object* sender = nullptr);
    void savePSAs(Object* sender = nullptr);
    void openPS(Object* sender = nullptr);
    void anotherWindow(Object* sender = nullptr);
    void orderCodeWindowFront(Object* sender = nullptr);
    void execute(Object* sender = nullptr);
    void clearAndExecute(Object* sender = nullptr);
    void executeWithClear(bool clear);
    bool hasHeader();
    // Puts the EPS header before the code, with the box last dragged out on the output, or the whole
    // output page while no box with an area was dragged.
    void emitHeader(Object* sender = nullptr);
    void copyToPS(Object* sender = nullptr);
    void makeGraphic(Object* sender = nullptr);
    void pasteIn(Object* sender = nullptr);
    void findPanel(Object* sender = nullptr);
    void doFindSelection(Object* sender = nullptr);
    void doPrint(Object* sender = nullptr);
    void makeDocFirstResponder();
    bool validateMenuItem(MenuItem* item) override;
    // The text view's notice of an edit: the window is marked edited.
    void textDidEdit();

    // The clock of the header's date (the local time unless a test sets another).
    static void setClock(std::function<QDateTime()> clock);
    // Where the next window opens and the running number of untitled windows, as at start-up.
    static void resetCascade();
    static NSPoint cascadePosition();
    // Where a window of the width opens on a screen of the width; the next one opens 5 points to the left.
    static NSPoint nextCascadePosition(float screenWidth, float windowWidth);
    // Whether a key window's delegate is a code window or the console's controller.
    static bool isConsoleDelegate(const WindowDelegate* delegate);

    // WindowDelegate.
    void windowWillClose(Window* window) override;
    // Miniaturizing a code window hides the output window.
    void windowWillMiniaturize(Window* window) override;
    void windowDidBecomeKey(Window* window) override;
    void windowDidResignKey(Window* window) override;

private:
    bool loadNib();
    void setUpTextView();
    void placeAtCascade();
    void registerActions();
    QString chooseSavePath();
    NSRect headerBox() const;

    Ref<ZadWindow> window_;
    Ref<ScrollView> document_;
    Ref<PSText> text_;
    ZadControl* controller_ = nullptr;
    QString name_;
    QString directory_;
};
