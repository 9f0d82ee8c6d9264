/*
 * Gathers several records into one undo step. A new record is offered to the last part first and
 * is appended only if that part does not take it in; merging and finishing also go to the last
 * part alone. Undo runs the parts backwards and redo forwards.
 */
#include "canvas/undo/MultipleChange.h"

QUILLO_DEFINE_CLASS(MultipleChange, Change)

QString MultipleChange::changeName() const
{
    if (name_)
        return *name_;
    return lastChange_ ? lastChange_->changeName() : QString();
}

bool MultipleChange::incorporateChange(Change* change)
{
    if (lastChange_ && lastChange_->incorporateChange(change))
        return true;
    changes_.append(Ref<Change>(change));
    // A plain pointer: the reference in changes_ is what keeps the part alive.
    lastChange_ = change;
    return true;
}

bool MultipleChange::subsumeChange(Change* change)
{
    // With no parts yet the answer is false, and nothing merges.
    return lastChange_ && lastChange_->subsumeChange(change);
}

void MultipleChange::finishChange()
{
    if (lastChange_)
        lastChange_->finishChange();
}

// A part that disabled itself when it started saved nothing to restore, so it is passed over.
void MultipleChange::undoChange()
{
    // Parts A, B, C are undone as C, B, A, so each finds the state it left behind.
    for (auto part = changes_.crbegin(); part != changes_.crend(); ++part)
        if (!(*part)->disabled())
            (*part)->undoChange();
    Change::undoChange();
}

void MultipleChange::redoChange()
{
    for (const Ref<Change>& part : changes_)
        if (!part->disabled())
            part->redoChange();
    Change::redoChange();
}
