/*
 * Ties the controls of an interface file to the text in the main window. make() returns a panel
 * only when the word field, the window and the guess list are bound, so the other methods use
 * these unchecked, while the message field may be absent. Picking a guess copies it into the
 * field, and correct() writes the field over the text's selection; ignore() and findNext() send
 * actions without a target and beep when nobody takes them.
 */
#include "platform/appkit/text/SpellingPanel.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/interface/InterfaceLoader.h"
#include "platform/appkit/views/Panel.h"
#include "platform/appkit/controls/TextField.h"
#include "platform/appkit/text/TextView.h"
#include "platform/appkit/views/WidgetView.h"
#include "platform/appkit/views/Window.h"
#include "platform/foundation/StringTable.h"
#include <QListWidget>
#include <QtDebug>

QUILLO_DEFINE_CLASS(SpellingPanel, InterfaceOwner)

SpellingPanel::SpellingPanel()
{
    addOutlet(QStringLiteral("wordField"), &wordField_);
    addOutlet(QStringLiteral("guessList"), &guessList_);
    addOutlet(QStringLiteral("messageField"), &messageField_);
    addOutlet(QStringLiteral("window"), &window_);
    addAction(QStringLiteral("correct"), [this](Object* s) { correct(s); });
    addAction(QStringLiteral("ignore"), [this](Object* s) { ignore(s); });
    addAction(QStringLiteral("findNext"), [this](Object* s) { findNext(s); });
}

SpellingPanel* SpellingPanel::make()
{
    auto* panel = new SpellingPanel();
    // This reference keeps the panel alive after make() returns its bare pointer. Only the failure
    // path gives it up.
    panel->retain();
    QString error;
    if (!InterfaceLoader::loadPanel(QStringLiteral("SpellingPanel"), panel, &error) || !panel->wordField_ ||
        !panel->window_ || !panel->guessList()) {
        qWarning().noquote() << "The spelling panel does not load:" << error;
        panel->release();
        return nullptr;
    }
    panel->window_->setFrameAutosaveName(QStringLiteral("Spelling"));
    QObject::connect(panel->guessList(), &QListWidget::currentTextChanged, panel->guessList(), [panel](const QString& guess) {
        // Clearing the list drops its current item and reports an empty text. Without this test,
        // showWord would wipe the word it had just put in the field.
        if (!guess.isEmpty())
            panel->wordField_->setStringValue(guess);
    });
    return panel;
}

QListWidget* SpellingPanel::guessList() const
{
    // The result is null both for an unbound outlet and for one holding another kind of widget;
    // make() treats either as a failed load.
    return guessList_ ? qobject_cast<QListWidget*>(guessList_->widget()) : nullptr;
}

void SpellingPanel::showWord(const QString& word, const QStringList& guesses, bool haveDictionary)
{
    wordField_->setStringValue(word);
    guessList()->clear();
    guessList()->addItems(guesses);
    if (messageField_)
        messageField_->setStringValue(haveDictionary ? QString() : localized("Quillo", "No spelling dictionary is installed."));
}

void SpellingPanel::orderFront()
{
    window_->orderFront();
}

QString SpellingPanel::word() const
{
    return wordField_->stringValue();
}

QStringList SpellingPanel::guesses() const
{
    QStringList words;
    for (int i = 0; i < guessList()->count(); ++i)
        words << guessList()->item(i)->text();
    return words;
}

QString SpellingPanel::message() const
{
    return messageField_ ? messageField_->stringValue() : QString();
}

// The word in the field replaces the selected one of the text being checked.
void SpellingPanel::correct(Object*)
{
    Window* main = NSApp ? NSApp->mainWindow() : nullptr;
    auto* text = main ? dynamic_cast<TextView*>(main->firstResponder()) : nullptr;
    if (!text || text->selectedRange().length == 0) {
        Application::beep();
        return;
    }
    const TextRange selected = text->selectedRange();
    const QString replacement = word();
    text->mutableText().replaceCharacters(selected, replacement);
    text->textDidChange();
    // The replacement stays selected at its new length, so that Correct can act on it again: "teh"
    // at 10 replaced by "then" leaves 10 with length 4 selected.
    text->setSelectedRange({selected.location, int(replacement.size())});
}

void SpellingPanel::ignore(Object*)
{
    // The field goes along as the sender, and it holds the word as it stands now, which a picked
    // guess or typing may have changed since showWord.
    if (!NSApp || !NSApp->sendAction(QStringLiteral("ignoreSpelling"), nullptr, wordField_.get()))
        Application::beep();
}

void SpellingPanel::findNext(Object*)
{
    if (!NSApp || !NSApp->sendAction(QStringLiteral("checkSpelling"), nullptr, this))
        Application::beep();
}
