#pragma once
#include "platform/appkit/text/AttributedString.h"
#include "platform/appkit/interface/InterfaceOwner.h"
#include "platform/foundation/Ref.h"
#include <QString>

class Button;
class Matrix;
class Panel;
class TextField;
class TextView;

// The program's one find-and-replace panel. It works on the text that has the keyboard in the main
// window (a text being edited on a page). Its search string follows the program-wide "Find"
// pasteboard: it is taken from there when the program becomes active and put there when the program
// stops being active, when it changed.
class TextFinder : public InterfaceOwner {
    QUILLO_CLASS(TextFinder)
public:
    // The scope tag of Replace All that means the whole text; any other means the selection.
    static constexpr int WholeTextScope = 42;
    // The name of the pasteboard the search string is shared through.
    static inline const QString FindPasteboardName = QStringLiteral("Find");

    TextFinder();
    static TextFinder& sharedInstance();

    const QString& findString() const { return findString_; }
    // A different string is kept, shown selected in the find field, and marked for the pasteboard.
    void setFindString(const QString& string);
    void loadFindStringFromPasteboard();
    void loadFindStringToPasteboard();

    // Loads the panel on first use; NO (after a beep) when its interface file does not load.
    bool loadUI();
    Panel* findPanel();
    // The main window's first responder when it is an editable text, else null.
    TextView* textObjectToSearchIn() const;

    // ---- Commands
    void orderFrontFindPanel(Object* sender = nullptr);
    void findNext(Object* sender = nullptr);
    void findPrevious(Object* sender = nullptr);
    // Next, then the panel goes away when it found something.
    void findNextAndOrderFindPanelOut(Object* sender = nullptr);
    void replace(Object* sender = nullptr);
    void replaceAndFind(Object* sender = nullptr);
    void replaceAll(Object* sender = nullptr);
    // Searches from the selection, wrapping round; answers whether a match was found and selected.
    bool find(bool forward);

    bool lastFindWasSuccessful() const { return lastFindWasSuccessful_; }
    // The panel's controls, once loaded.
    TextField* findTextField() const { return findTextField_.get(); }
    TextField* replaceTextField() const { return replaceTextField_.get(); }
    Button* ignoreCaseButton() const { return ignoreCaseButton_.get(); }
    Matrix* replaceAllScopeMatrix() const { return replaceAllScopeMatrix_.get(); }
    TextField* statusField() const { return statusField_.get(); }

private:
    void takeFindStringFromField();
    bool ignoresCase() const;
    QString replacementString() const;
    void showStatus(const QString& message);
    void watchApplicationActivation();

    QString findString_;
    Ref<TextField> findTextField_;
    Ref<TextField> replaceTextField_;
    Ref<Button> ignoreCaseButton_;
    Ref<Button> findNextButton_;
    Ref<Matrix> replaceAllScopeMatrix_;
    Ref<TextField> statusField_;
    Ref<Panel> window_;
    bool findStringChangedSinceLastPasteboardUpdate_ = false;
    bool lastFindWasSuccessful_ = false;
};
