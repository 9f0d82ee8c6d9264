#pragma once
#include "canvas/undo/RecordMemory.h"
#include "platform/appkit/events/Responder.h"
#include <QList>
#include <QString>

class Change;

// The undo list of one document: as many done records as the UndoLevels setting asks (never fewer than
// ten) while together they hold no more than MaxHeldBytes, the records undone since, the record in
// progress, and the counts the document's dirty state follows from. Records find it as the responder
// that answers "changeInProgress"; the Undo and Redo commands reach it as actions. Documents derive
// from it and override the notification hooks to mark their window edited.
class ChangeManager : public Responder {
    QUILLO_CLASS(ChangeManager)
public:
    // The fewest done records kept, whatever UndoLevels says, and the memory the records may hold
    // together before the oldest go (the newest record is kept however large it is).
    static constexpr int MinUndoLevels = 10;
    static constexpr qint64 MaxHeldBytes = qint64(256) << 20;
    // How many done records are kept: the UndoLevels setting, at least MinUndoLevels.
    static int undoDepth();

    // What menu validation sees of a menu item: its action and its title, which validation may change.
    struct MenuItem {
        QString action;
        QString title;
        bool enabled = false;
    };

    // Keeps the manager from accepting records while it lasts, however the work inside ends. A null
    // manager makes it do nothing.
    class DisabledScope {
    public:
        explicit DisabledScope(ChangeManager* manager);
        ~DisabledScope();
        DisabledScope(const DisabledScope&) = delete;
        DisabledScope& operator=(const DisabledScope&) = delete;

    private:
        ChangeManager* manager_;
    };

    ChangeManager();
    ~ChangeManager() override;

    bool canUndo() const;
    bool canRedo() const;
    bool isDirty() const;

    // Commands; the sender is not used.
    virtual void dirty(Object* sender = nullptr);
    virtual void clean(Object* sender = nullptr);
    void reset(Object* sender = nullptr);
    void disableChanges(Object* sender = nullptr);
    void enableChanges(Object* sender = nullptr);
    void undoOrRedoChange(Object* sender = nullptr);
    void undoChange(Object* sender = nullptr);
    void redoChange(Object* sender = nullptr);

    // Answers whether the item is enabled (also stored in it) and sets its title.
    virtual bool validateMenuItem(MenuItem& item);
    // A menu's item validated through the form above, which sees its action and title.
    bool validateMenuItem(::MenuItem* item) override;
    static bool validateThrough(::MenuItem* item, const std::function<bool(MenuItem&)>& validate);
    // Sets the item's title only when it differs from the current one.
    void updateMenuCell(MenuItem& item, const QString& title);

    // The protocol with the records. changeInProgress answers YES when the record may go ahead (kept, or
    // as a part of the record in progress); changeComplete YES when the record went onto the list.
    bool changeInProgress(Change* change);
    bool changeComplete(Change* change);
    // A record whose edit failed before it ended: it is not kept, and the document counts as changed,
    // since the edit may have done part of its work.
    void changeAbandoned(Change* change);
    // A record disabled while it was in progress, because its edit found nothing to do: it is not kept,
    // and the records that follow are kept as ever.
    void changeWithdrawn(Change* change);

    // Told after a record was added, undone or redone.
    virtual void changeWasDone() {}
    virtual void changeWasUndone() {}
    virtual void changeWasRedone() {}

    int numberOfDoneChanges() const { return numberOfDoneChanges_; }
    int numberOfUndoneChanges() const { return numberOfUndoneChanges_; }
    bool changesDisabled() const { return changesDisabled_ > 0; }
    Change* lastChange() const { return lastChange_; }
    // Whether a record is under way (started and not yet ended).
    bool hasChangeInProgress() const { return bool(changeInProgress_); }
    Change* nextChange() const { return nextChange_; }
    // The estimated memory the records on the list hold.
    qint64 heldBytes() const { return memory_.bytes(); }

private:
    friend class ChangeManagerTestSeam;

    [[noreturn]] static void raiseFault(int code);
    void checkUndoable() const;
    void checkRedoable() const;
    void checkCompleted(const Change* change) const;
    void dropUndoneChanges();
    void dropOldestChange();
    void dropOldestBeyondMemory();
    void registerActions();

    QList<Ref<Change>> changeList_;
    RecordMemory memory_;
    Change* lastChange_ = nullptr;
    Change* nextChange_ = nullptr;
    Ref<Change> changeInProgress_;
    int numberOfDoneChanges_ = 0;
    int numberOfUndoneChanges_ = 0;
    int numberOfDoneChangesAtLastClean_ = 0;
    bool someChangesForgotten_ = false;
    int changesDisabled_ = 0;
};
