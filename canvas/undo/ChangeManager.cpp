/*
 * Keeps one list of records, the done ones first and the undone ones after them, and moves the
 * boundary between the two on undo and redo. numberOfDoneChanges_ is that boundary: lastChange_ is
 * the record just before it and nextChange_ the one at it, each null when its side is empty. A new
 * record passes through changeInProgress, which refuses, absorbs or accepts it, and then
 * changeComplete, which drops the undone records, appends the new one and trims the oldest by
 * count and memory. The dirty state compares the boundary with its place at the last clean.
 */
#include "canvas/undo/ChangeManager.h"
#include "canvas/undo/Change.h"
#include "canvas/undo/RecordMemory.h"
#include "graphics/VDDefaults.h"
#include "platform/appkit/menus/MenuItem.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/StringTable.h"
#include <algorithm>

QUILLO_DEFINE_CLASS(ChangeManager, Responder)

namespace {

const QString OperationsTable = QStringLiteral("Operations");
const QString UndoLevelsKey = QStringLiteral("UndoLevels");

// A menu title from the Operations table, with the record's name put in for its %@.
QString menuTitle(const QString& format, const QString& name)
{
    QString title = localized(OperationsTable, format);
    int at = title.indexOf(QLatin1String("%@"));
    // A translated title without %@ is used as it stands, and the name is left out.
    return at < 0 ? title : title.replace(at, 2, name);
}

}

ChangeManager::DisabledScope::DisabledScope(ChangeManager* manager) : manager_(manager)
{
    if (manager_)
        manager_->disableChanges();
}

ChangeManager::DisabledScope::~DisabledScope()
{
    if (manager_)
        manager_->enableChanges();
}

ChangeManager::ChangeManager()
{
    changeList_.reserve(MinUndoLevels);
    registerActions();
}

ChangeManager::~ChangeManager()
{
    // Lets the records go while the manager's members still exist, since records may reach back
    // into it.
    reset();
}

void ChangeManager::registerActions()
{
    // Having this action is what lets a record's search stop at the manager. The answer is dropped
    // here; a record that needs it calls changeInProgress directly.
    addAction(QStringLiteral("changeInProgress"), [this](Object* sender) {
        if (auto* change = dynamic_cast<Change*>(sender))
            changeInProgress(change);
    });
    addAction(QStringLiteral("dirty"), [this](Object* s) { dirty(s); });
    addAction(QStringLiteral("clean"), [this](Object* s) { clean(s); });
    addAction(QStringLiteral("reset"), [this](Object* s) { reset(s); });
    addAction(QStringLiteral("disableChanges"), [this](Object* s) { disableChanges(s); });
    addAction(QStringLiteral("enableChanges"), [this](Object* s) { enableChanges(s); });
    addAction(QStringLiteral("undoOrRedoChange"), [this](Object* s) { undoOrRedoChange(s); });
    addAction(QStringLiteral("undoChange"), [this](Object* s) { undoChange(s); });
    addAction(QStringLiteral("redoChange"), [this](Object* s) { redoChange(s); });
}

int ChangeManager::undoDepth()
{
    // A setting of 3 gives 10, a setting of 50 gives 50.
    return std::max(MinUndoLevels, VDGetDefaultIntValue(UndoLevelsKey));
}

void ChangeManager::raiseFault(int code)
{
    Exception::raise(QString::fromLatin1(Exception::InternalInconsistency),
                     QStringLiteral("Fault in Undo system: Code %1").arg(code));
}

// ---- Queries

void ChangeManager::checkUndoable() const
{
    // Needs a non-null lastChange_, which canUndo checks first. An inconsistent record raises a
    // fault instead of making undo unavailable.
    if (lastChange_->changeInProgress()) raiseFault(1);
    if (lastChange_->disabled()) raiseFault(2);
    if (!lastChange_->hasBeenDone()) raiseFault(3);
}

void ChangeManager::checkRedoable() const
{
    if (nextChange_->changeInProgress()) raiseFault(4);
    if (nextChange_->disabled()) raiseFault(5);
    if (nextChange_->hasBeenDone()) raiseFault(6);
}

bool ChangeManager::canUndo() const
{
    if (!lastChange_)
        return false;
    checkUndoable();
    return true;
}

bool ChangeManager::canRedo() const
{
    if (!nextChange_)
        return false;
    checkRedoable();
    return true;
}

bool ChangeManager::isDirty() const
{
    // With a clean at 3 done records, one undo gives 2 and a dirty document, and the redo brings
    // back 3 and a clean one. The flag covers the cases where equal counts no longer mean equal
    // content.
    return numberOfDoneChanges_ != numberOfDoneChangesAtLastClean_ || someChangesForgotten_;
}

// ---- Commands

void ChangeManager::dirty(Object*)
{
    // Undoing cannot take this back: the flag stays until clean or reset.
    someChangesForgotten_ = true;
}

void ChangeManager::clean(Object*)
{
    someChangesForgotten_ = false;
    numberOfDoneChangesAtLastClean_ = numberOfDoneChanges_;
}

void ChangeManager::reset(Object*)
{
    lastChange_ = nextChange_ = nullptr;
    changeInProgress_ = nullptr;
    numberOfDoneChanges_ = numberOfUndoneChanges_ = numberOfDoneChangesAtLastClean_ = 0;
    someChangesForgotten_ = false;
    changesDisabled_ = 0;
    // Records may reach back into the manager while they are destroyed; the list is emptied last.
    memory_.clear();
    QList<Ref<Change>> dropped;
    dropped.swap(changeList_);
}

void ChangeManager::disableChanges(Object*)
{
    ++changesDisabled_;
}

void ChangeManager::enableChanges(Object*)
{
    // reset zeroes the count, so a DisabledScope open at that time arrives here with nothing to
    // undo. Below zero, a later disableChanges would only bring the count back to zero and disable
    // nothing.
    if (changesDisabled_ > 0)
        --changesDisabled_;
}

void ChangeManager::undoOrRedoChange(Object* sender)
{
    // Redo gets its turn only when nothing is left to undo, so with a single record the command
    // alternates between the two.
    if (canUndo())
        undoChange(sender);
    else if (canRedo())
        redoChange(sender);
}

void ChangeManager::undoChange(Object*)
{
    if (!canUndo())
        return;
    // Holds the record through the whole step, even if the work inside empties the list.
    Ref<Change> change(lastChange_);
    change->finishChange();
    {
        // Edits made by the undo itself must not be recorded as new ones. If the undo throws, the
        // scope still enables the manager again, and the counts and pointers below keep their old
        // values.
        DisabledScope disabled(this);
        change->undoChange();
    }
    // With three done records, undoing makes the counts 2 and 1, nextChange_ the record at index 2
    // and lastChange_ the one at index 1.
    nextChange_ = change.get();
    --numberOfDoneChanges_;
    ++numberOfUndoneChanges_;
    lastChange_ = numberOfDoneChanges_ > 0 ? changeList_[numberOfDoneChanges_ - 1].get() : nullptr;
    changeWasUndone();
}

void ChangeManager::redoChange(Object*)
{
    if (!canRedo())
        return;
    Ref<Change> change(nextChange_);
    {
        DisabledScope disabled(this);
        change->redoChange();
    }
    lastChange_ = change.get();
    ++numberOfDoneChanges_;
    --numberOfUndoneChanges_;
    // The count has already grown, so it is the index of the first record still undone: from 1
    // done and 2 undone, a redo leaves index 2 as the next.
    nextChange_ = numberOfUndoneChanges_ > 0 ? changeList_[numberOfDoneChanges_].get() : nullptr;
    changeWasRedone();
}

// ---- Menu

bool ChangeManager::validateMenuItem(MenuItem& item)
{
    const QString undoFormat = QStringLiteral("Undo %@"), redoFormat = QStringLiteral("Redo %@");
    const QString undo = QStringLiteral("Undo"), redo = QStringLiteral("Redo");
    if (item.action == QLatin1String("undoOrRedoChange")) {
        if (canUndo()) {
            item.enabled = true;
            updateMenuCell(item, menuTitle(undoFormat, lastChange_->changeName()));
        } else if (canRedo()) {
            item.enabled = true;
            updateMenuCell(item, menuTitle(redoFormat, nextChange_->changeName()));
        } else {
            item.enabled = false;
            updateMenuCell(item, menuTitle(undo, QString()));
        }
    } else if (item.action == QLatin1String("undoChange")) {
        item.enabled = canUndo();
        updateMenuCell(item, item.enabled ? menuTitle(undoFormat, lastChange_->changeName()) : menuTitle(undo, {}));
    } else if (item.action == QLatin1String("redoChange")) {
        item.enabled = canRedo();
        updateMenuCell(item, item.enabled ? menuTitle(redoFormat, nextChange_->changeName()) : menuTitle(redo, {}));
    } else {
        // An action other than these three is left enabled with its title unchanged.
        item.enabled = true;
    }
    return item.enabled;
}

bool ChangeManager::validateMenuItem(::MenuItem* item)
{
    return validateThrough(item, [this](MenuItem& seen) { return validateMenuItem(seen); });
}

bool ChangeManager::validateThrough(::MenuItem* item, const std::function<bool(MenuItem&)>& validate)
{
    // Validation works on a copy. Only a changed title is written back to the menu's item; the
    // enabled state goes back as the return value.
    MenuItem seen{item->action(), item->title()};
    const bool enabled = validate(seen);
    if (seen.title != item->title()) item->setTitle(seen.title);
    return enabled;
}

void ChangeManager::updateMenuCell(MenuItem& item, const QString& title)
{
    if (item.title != title)
        item.title = title;
}

// ---- The protocol with the records

bool ChangeManager::changeInProgress(Change* change)
{
    if (changesDisabled_ > 0) {
        change->disable();
        return false;
    }
    if (changeInProgress_) {
        // The record in progress must keep hold of a part it takes in, because the manager stores
        // no reference to it. A record it refuses is disabled, and its edit goes unrecorded.
        if (!changeInProgress_->incorporateChange(change)) {
            change->disable();
            return false;
        }
        change->saveBeforeChange();
        return true;
    }
    // The record the saved state rests on never absorbs a later edit: the document would look
    // unchanged, and undo would go back past the saved state.
    bool lastIsSavedState = numberOfDoneChanges_ == numberOfDoneChangesAtLastClean_;
    if (lastChange_) {
        if (!lastIsSavedState && lastChange_->subsumeChange(change)) {
            // The merged edit changes what the undone records would redo onto.
            if (numberOfUndoneChanges_ > 0)
                dropUndoneChanges();
            // The absorbed record is disabled so that its endChange adds nothing; the done count
            // stays as it was.
            change->disable();
            return false;
        }
        lastChange_->finishChange();
    }
    change->saveBeforeChange();
    // saveBeforeChange may disable the record. Holding it then would make the manager treat later
    // records as parts of it.
    if (!change->disabled())
        changeInProgress_ = change;
    return true;
}

void ChangeManager::checkCompleted(const Change* change) const
{
    if (change->changeInProgress()) raiseFault(7);
    if (change->disabled()) raiseFault(8);
    if (!change->hasBeenDone()) raiseFault(9);
}

bool ChangeManager::changeComplete(Change* change)
{
    checkCompleted(change);
    Ref<Change> completed(change);
    // A part of another record only saves its state after the edit; the list and the counts belong
    // to the enclosing record.
    if (change != changeInProgress_.get()) {
        change->saveAfterChange();
        return false;
    }
    // The setting may have been lowered since the last record: all the records past the depth go.
    const int depth = undoDepth();
    if (numberOfUndoneChanges_ > 0) {
        if (numberOfDoneChanges_ >= depth) raiseFault(10);
        dropUndoneChanges();
    }
    if (numberOfDoneChanges_ >= depth) {
        if (numberOfUndoneChanges_ != 0) raiseFault(11);
        if (nextChange_) raiseFault(12);
        // Room is made for the new record: with nothing undone, 30 done and a depth now 10, 21
        // records go, 9 stay and the new one makes 10.
        while (numberOfDoneChanges_ >= depth)
            dropOldestChange();
    }
    changeList_.append(completed);
    ++numberOfDoneChanges_;
    lastChange_ = change;
    // Cleared before saveAfterChange, so that a record started from there is not offered to this
    // finished one as a part.
    changeInProgress_ = nullptr;
    change->saveAfterChange();
    // What the record keeps is known once it has ended.
    memory_.add(*change);
    dropOldestBeyondMemory();
    changeWasDone();
    return true;
}

void ChangeManager::changeAbandoned(Change* change)
{
    if (change == changeInProgress_.get())
        changeInProgress_ = nullptr;
    // Done even when the record was not the one in progress, since its edit may have changed the
    // document all the same.
    dirty();
}

void ChangeManager::changeWithdrawn(Change* change)
{
    // Refused and absorbed records come through here too when they end. Without the comparison,
    // their end would clear a different record that is still in progress.
    if (change == changeInProgress_.get())
        changeInProgress_ = nullptr;
}

void ChangeManager::dropUndoneChanges()
{
    // Holds the removed records until the function returns, so they are not destroyed before the
    // pointer and counts are right again.
    QList<Ref<Change>> dropped;
    while (changeList_.size() > numberOfDoneChanges_) {
        memory_.remove(*changeList_.last());
        dropped.append(changeList_.takeLast());
    }
    nextChange_ = nullptr;
    numberOfUndoneChanges_ = 0;
    // With a clean at 5 and only 3 records done, the saved state lay among the dropped ones and
    // cannot be reached again. A clean at 3 or fewer is not affected.
    if (numberOfDoneChanges_ < numberOfDoneChangesAtLastClean_)
        someChangesForgotten_ = true;
}

// Only done records are on the list here (a new record has just emptied the redo part).
void ChangeManager::dropOldestBeyondMemory()
{
    // Stopping at one record keeps the newest, even when it exceeds the limit alone.
    while (numberOfDoneChanges_ > 1 && memory_.bytes() > MaxHeldBytes)
        dropOldestChange();
}

void ChangeManager::dropOldestChange()
{
    Ref<Change> oldest = changeList_.takeFirst();
    memory_.remove(*oldest);
    --numberOfDoneChanges_;
    // The count at the last clean is not moved along with the list, so it could later match by
    // chance: clean at 10, drop one, add one, and it is 10 again. The flag keeps the document
    // dirty until the next clean or reset.
    someChangesForgotten_ = true;
}
