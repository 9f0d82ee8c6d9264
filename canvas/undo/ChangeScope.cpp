/*
 * Starts a record on construction and, on leaving the scope, ends it or abandons it if an
 * exception is passing through.
 */
#include "canvas/undo/ChangeScope.h"
#include "canvas/undo/Change.h"
#include <exception>

ChangeScope::ChangeScope(Ref<Change> change, View* view)
    : change_(std::move(change)), exceptionsAtStart_(std::uncaught_exceptions())
{
    if (change_)
        recording_ = change_->startChangeIn(view);
}

ChangeScope::~ChangeScope() noexcept(false)
{
    if (!change_)
        return;
    // Comparing counts lets a scope made while another exception is already unwinding still end
    // normally: 1 at the start and 1 at the exit is no failure.
    if (std::uncaught_exceptions() > exceptionsAtStart_)
        change_->abandonChange();
    else
        change_->endChange();
}
