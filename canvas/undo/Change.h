#pragma once
#include "platform/foundation/Object.h"
#include <QList>
#include <QString>

class ChangeManager;
class Graphic;
class Responder;
class View;

// An undoable edit. The code that edits makes a record, starts it, performs the edit itself and ends
// the record. Starting finds the change manager responsible (the document, through the responder
// chains) and lets the record save what it needs; ending hands it to the manager, which keeps it and
// later asks it to undo and redo itself. A record nobody keeps is destroyed when its maker lets go.
class Change : public Object {
    QUILLO_CLASS(Change)
public:
    Change() = default;

    // Both answer whether the edit is being recorded; the caller performs the edit either way.
    bool startChange() { return startChangeIn(nullptr); }
    bool startChangeIn(View* view);
    // Starts the record with a known change manager (a document's own page records); null records nothing.
    bool startChangeWith(ChangeManager* manager);
    // YES when the record went onto the undo list, NO when it was a part of another or not kept.
    virtual bool endChange();
    // Ends a record whose edit failed part-way: it is not kept, and its manager no longer waits for it.
    void abandonChange();

    ChangeManager* changeManager() const { return changeManager_; }
    void disable() { disabled_ = true; }
    bool disabled() const { return disabled_; }
    bool hasBeenDone() const { return hasBeenDone_; }
    bool changeInProgress() const { return changeInProgress_; }

    // The user-visible name used in the Undo and Redo titles.
    virtual QString changeName() const { return QString(); }
    // Called by the manager when it accepts the record (before the edit) and when the record ends.
    virtual void saveBeforeChange() {}
    virtual void saveAfterChange() {}
    // Subclasses restore or reapply their state first, then call these.
    virtual void undoChange() { hasBeenDone_ = false; }
    virtual void redoChange() { hasBeenDone_ = true; }
    // Whether this record, the last one done, absorbs a new one that then is not kept.
    virtual bool subsumeChange(Change*) { return false; }
    // Whether this record, still in progress, takes a new one in as a part of itself.
    virtual bool incorporateChange(Change*) { return false; }
    // Told when this record stops being the last done one.
    virtual void finishChange() {}

    // What the record holds in memory, for the manager's bound on the undo list: its own saved state,
    // and apart from it the graphics it keeps alive, which the manager counts once across its records.
    virtual qint64 ownMemorySize() const;
    virtual void listKeptGraphics(QList<const Graphic*>&) const {}

    // The responder that answers the action, searched from the first responder of the view's window
    // (from the view itself when it has no window): next responders, the window's delegate, then the
    // application once. Null when nothing answers.
    static Responder* calcTargetForAction(const QString& action, View* view);
    // The application's untargeted search: the key window's chain, the main window's, then the application.
    static Responder* targetForAction(const QString& action);

    // The name looked up in the undo names table, itself when the table has none.
    static QString localizedOperationName(const QString& name);

private:
    ChangeManager* changeManager_ = nullptr;
    bool disabled_ = false;
    bool hasBeenDone_ = false;
    bool changeInProgress_ = false;
};
