#pragma once
#include "platform/appkit/interface/InterfaceOwner.h"
#include "platform/foundation/Ref.h"
#include <QStringList>

class Panel;
class TextField;
class WidgetView;
class QListWidget;

// The spelling panel: the misspelt word, the dictionary's guesses, and Correct (the word in the field
// replaces the selected one), Ignore (the word is ignored in the page's document) and Find Next. Ignore
// and Find Next go to the main window's page as "ignoreSpelling" and "checkSpelling".
class SpellingPanel : public InterfaceOwner {
    QUILLO_CLASS(SpellingPanel)
public:
    SpellingPanel();
    // The panel loaded from its interface file; null when it does not load.
    static SpellingPanel* make();

    // Shows the word and its guesses; without a dictionary it says so instead.
    void showWord(const QString& word, const QStringList& guesses, bool haveDictionary);
    void orderFront();

    void correct(Object* sender = nullptr);
    void ignore(Object* sender = nullptr);
    void findNext(Object* sender = nullptr);

    QString word() const;
    QStringList guesses() const;
    QString message() const;
    TextField* wordField() const { return wordField_.get(); }
    Panel* window() const { return window_.get(); }

private:
    QListWidget* guessList() const;

    Ref<TextField> wordField_;
    Ref<WidgetView> guessList_;
    Ref<TextField> messageField_;
    Ref<Panel> window_;
};
