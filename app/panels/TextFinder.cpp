/*
 * Runs find and replace on the editable text that is first responder in the main window. Each find
 * command first takes the string from the panel's field, then find searches from the text's
 * selection and selects the match, so the selection is the only memory of where the search stands.
 * The string can be used without the panel, which is loaded when first asked for and then filled
 * from findString_. A flag records whether the string has changed since it was last exchanged with
 * the pasteboard, and the shared finder makes that exchange as the program gains or loses
 * activity.
 */
#include "app/panels/TextFinder.h"
#include "app/panels/StringTextFinding.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/controls/Button.h"
#include "platform/appkit/interface/InterfaceLoader.h"
#include "platform/appkit/views/Matrix.h"
#include "platform/appkit/views/Panel.h"
#include "platform/appkit/pasteboard/Pasteboard.h"
#include "platform/appkit/controls/TextField.h"
#include "platform/appkit/text/TextView.h"
#include "platform/appkit/views/Window.h"
#include "platform/foundation/StringTable.h"
#include <QGuiApplication>
#include <QLocale>
#include <algorithm>
#include <QtDebug>

QUILLO_DEFINE_CLASS(TextFinder, InterfaceOwner)

namespace {

Pasteboard* findPasteboard()
{
    return Pasteboard::named(TextFinder::FindPasteboardName);
}

QString findPanelString(const char* key)
{
    return localized("FindPanel", key);
}

// Set once by sharedInstance. loadUI compares against it, so that just the shared finder's window
// gets the saved frame name.
TextFinder* sharedFinder = nullptr;

}

TextFinder::TextFinder()
{
    addOutlet(QStringLiteral("findTextField"), &findTextField_);
    addOutlet(QStringLiteral("replaceTextField"), &replaceTextField_);
    addOutlet(QStringLiteral("ignoreCaseButton"), &ignoreCaseButton_);
    addOutlet(QStringLiteral("findNextButton"), &findNextButton_);
    addOutlet(QStringLiteral("replaceAllScopeMatrix"), &replaceAllScopeMatrix_);
    addOutlet(QStringLiteral("statusField"), &statusField_);
    addOutlet(QStringLiteral("window"), &window_);
    addAction(QStringLiteral("orderFrontFindPanel"), [this](Object* s) { orderFrontFindPanel(s); });
    addAction(QStringLiteral("findNext"), [this](Object* s) { findNext(s); });
    addAction(QStringLiteral("findPrevious"), [this](Object* s) { findPrevious(s); });
    addAction(QStringLiteral("findNextAndOrderFindPanelOut"), [this](Object* s) { findNextAndOrderFindPanelOut(s); });
    addAction(QStringLiteral("replace"), [this](Object* s) { replace(s); });
    addAction(QStringLiteral("replaceAndFind"), [this](Object* s) { replaceAndFind(s); });
    addAction(QStringLiteral("replaceAll"), [this](Object* s) { replaceAll(s); });
    // No field is loaded yet, so this merely stores the string; loadUI shows it later.
    loadFindStringFromPasteboard();
}

TextFinder& TextFinder::sharedInstance()
{
    if (!sharedFinder) {
        sharedFinder = new TextFinder();
        // This reference is not given back here, and the activation handler relies on that: it
        // captures a bare this.
        sharedFinder->retain();
        sharedFinder->watchApplicationActivation();
    }
    return *sharedFinder;
}

void TextFinder::watchApplicationActivation()
{
    // Without a GUI application there is no signal to connect to; the finder still works, but does
    // not follow activation.
    if (!qGuiApp)
        return;
    QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, qGuiApp, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            loadFindStringFromPasteboard();
        else
            loadFindStringToPasteboard();
    });
}

// ---- The search string

void TextFinder::setFindString(const QString& string)
{
    // An unchanged string must return before the flag is set, or taking the field's text at each
    // search would mark it for the pasteboard again.
    if (string == findString_)
        return;
    findString_ = string;
    if (findTextField_) {
        findTextField_->setStringValue(string);
        findTextField_->selectText();
    }
    findStringChangedSinceLastPasteboardUpdate_ = true;
}

void TextFinder::loadFindStringFromPasteboard()
{
    const QString string = findPasteboard()->stringForType(NSStringPboardType);
    // An empty pasteboard leaves the present search string alone.
    if (string.isEmpty())
        return;
    setFindString(string);
    // Cleared after setFindString, which sets it for a new string: what was just read from the
    // pasteboard need not be written back.
    findStringChangedSinceLastPasteboardUpdate_ = false;
}

void TextFinder::loadFindStringToPasteboard()
{
    // Writing an unchanged string would replace one that another program has put there since.
    if (!findStringChangedSinceLastPasteboardUpdate_)
        return;
    Pasteboard* pasteboard = findPasteboard();
    pasteboard->declareTypes({NSStringPboardType}, nullptr);
    pasteboard->setString(findString_, NSStringPboardType);
    findStringChangedSinceLastPasteboardUpdate_ = false;
}

void TextFinder::takeFindStringFromField()
{
    if (findTextField_)
        setFindString(findTextField_->stringValue());
}

bool TextFinder::ignoresCase() const
{
    return ignoreCaseButton_ && ignoreCaseButton_->state() == 1;
}

QString TextFinder::replacementString() const
{
    return replaceTextField_ ? replaceTextField_->stringValue() : QString();
}

void TextFinder::showStatus(const QString& message)
{
    if (statusField_)
        statusField_->setStringValue(message);
}

// ---- The panel

bool TextFinder::loadUI()
{
    // The find field doubles as the sign that the panel is loaded. A load that leaves out the
    // field or the window counts as failed.
    if (!findTextField_) {
        QString error;
        if (!InterfaceLoader::loadPanel(QStringLiteral("FindPanel"), this, &error) || !findTextField_ || !window_) {
            qWarning().noquote() << "Failed to load FindPanel.nib" << error;
            Application::beep();
            return false;
        }
        if (this == sharedFinder)
            window_->setFrameAutosaveName(QStringLiteral("Find"));
    }
    // Strings set before the panel was loaded had no field to go to, so the field is brought up to
    // date here.
    findTextField_->setStringValue(findString_);
    return true;
}

Panel* TextFinder::findPanel()
{
    // The test groups as (window_ || loadUI()), so a panel already loaded is returned without
    // filling its field again.
    return window_ || loadUI() ? window_.get() : nullptr;
}

TextView* TextFinder::textObjectToSearchIn() const
{
    // The main window is asked, not the key one, because the find panel itself may hold the
    // keyboard.
    Window* main = NSApp ? NSApp->mainWindow() : nullptr;
    auto* text = main ? dynamic_cast<TextView*>(main->firstResponder()) : nullptr;
    return text && text->isEditable() ? text : nullptr;
}

// ---- Commands

void TextFinder::orderFrontFindPanel(Object*)
{
    Panel* panel = findPanel();
    if (!panel)
        return;
    panel->makeKeyAndOrderFront();
    findTextField_->selectText();
}

void TextFinder::findNext(Object*)
{
    takeFindStringFromField();
    find(true);
}

void TextFinder::findPrevious(Object*)
{
    takeFindStringFromField();
    find(false);
}

void TextFinder::findNextAndOrderFindPanelOut(Object*)
{
    if (findNextButton_)
        findNextButton_->performClick();
    else
        findNext();
    // Reads the outcome left by find, so the button's click must have run the search by the time
    // performClick returns.
    if (lastFindWasSuccessful_) {
        if (window_)
            window_->orderOut();
    } else if (findTextField_) {
        findTextField_->selectText();
    }
}

bool TextFinder::find(bool forward)
{
    // Cleared first, so that having no text to search, or an empty one, ends in the same beep and
    // message as having no match.
    lastFindWasSuccessful_ = false;
    TextView* text = textObjectToSearchIn();
    if (text && !text->string().isEmpty()) {
        unsigned options = forward ? 0u : unsigned(StringTextFinding::Backwards);
        if (ignoresCase())
            options |= StringTextFinding::CaseInsensitive;
        // In "abcabc" with the first "abc" selected, a search for "abc" finds 3. The next finds
        // nothing after 6, wraps to the stretch 0 to 3 and finds 0.
        const TextRange found =
            StringTextFinding::findString(text->string(), findString_, text->selectedRange(), options, true);
        if (found.length > 0) {
            text->setSelectedRange(found);
            text->scrollRangeToVisible(found);
            lastFindWasSuccessful_ = true;
        }
    }
    if (!lastFindWasSuccessful_) {
        Application::beep();
        showStatus(findPanelString("Not found"));
    } else {
        showStatus(QString());
    }
    return lastFindWasSuccessful_;
}

void TextFinder::replace(Object*)
{
    TextView* text = textObjectToSearchIn();
    if (!text) {
        Application::beep();
        return;
    }
    const TextRange selected = text->selectedRange();
    const QString replacement = replacementString();
    // The selection is replaced whatever it holds; when it is empty, the replacement is inserted
    // there.
    text->mutableText().replaceCharacters(selected, replacement);
    text->textDidChange();
    // Selecting the replacement makes a following search start behind it: after "cat" becomes
    // "cats", replaceAndFind goes on after the "s".
    text->setSelectedRange({selected.location, int(replacement.size())});
    showStatus(QString());
}

void TextFinder::replaceAndFind(Object* sender)
{
    replace(sender);
    findNext(sender);
}

// Replaces from the end of the scope towards its start, so that the positions still to search stay
// valid and a replacement that holds the searched string is never searched again.
void TextFinder::replaceAll(Object*)
{
    TextView* text = textObjectToSearchIn();
    if (!text) {
        Application::beep();
        return;
    }
    const bool wholeText = !replaceAllScopeMatrix_ || replaceAllScopeMatrix_->selectedTag() == WholeTextScope;
    TextRange range = wholeText ? TextRange{0, int(text->string().size())} : text->selectedRange();
    unsigned options = StringTextFinding::Backwards;
    if (ignoresCase())
        options |= StringTextFinding::CaseInsensitive;
    if (findTextField_)
        setFindString(findTextField_->stringValue());
    const QString replacement = replacementString();
    const TextRange scope = range;
    int replaced = 0;
    AttributedString& storage = text->mutableText();
    for (;;) {
        const TextRange found = StringTextFinding::findInRange(storage.string(), findString_, range, options);
        if (found.length == 0)
            break;
        storage.replaceCharacters(found, replacement);
        // Replacing "a" by "bb" in "a-a-a" finds 4, 2 and 0, and the length left to search goes
        // from 5 to 4, 2 and 0, where findInRange gives up.
        range.length = found.location - range.location;
        ++replaced;
    }
    text->textDidChange();
    // Negative when the replacement is shorter. In the example above it is 3 times 1, so a
    // selected scope of 5 becomes 8 and still covers the replaced text.
    const int grown = replaced * int(replacement.size() - findString_.size());
    // For the whole text the selection shrinks to a caret at its old start, or at the new end if
    // the text is now shorter than that.
    if (wholeText)
        text->setSelectedRange({std::min(text->selectedRange().location, int(storage.string().size())), 0});
    else
        text->setSelectedRange({scope.location, scope.length + grown});
    if (replaced == 0) {
        Application::beep();
        showStatus(findPanelString("Not found"));
    } else {
        // The number is put in as text, which lets the user's locale format it.
        showStatus(findPanelString("%d replaced").replace(QLatin1String("%d"), QLocale().toString(replaced)));
    }
}
