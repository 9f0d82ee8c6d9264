/*
 * Carries a record from start to end and finds the change manager that may keep it. startChangeIn
 * looks for a responder to the changeInProgress action, first through the application and then,
 * given a view, from that view's window, and startChangeWith asks the manager found to accept the
 * record. The caller then performs the edit and calls endChange, or abandonChange if the edit
 * failed. The flags set here must agree with what the manager checks when it completes, undoes or
 * redoes the record.
 */
#include "canvas/undo/Change.h"
#include "canvas/undo/ChangeManager.h"
#include "canvas/undo/RecordMemory.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/views/View.h"
#include "platform/appkit/views/Window.h"
#include "platform/appkit/views/WindowDelegate.h"
#include "platform/foundation/StringTable.h"
#include <QSet>

QUILLO_DEFINE_ABSTRACT_CLASS(Change, Object)

namespace {

// The next link of a responder chain. A view without an explicit next responder passes on to its
// superview, and the top view of a window to the window, as the platform wires them by default.
Responder* nextInChain(Responder* responder)
{
    if (Responder* next = responder->nextResponder())
        return next;
    if (auto* view = dynamic_cast<View*>(responder))
        return view->superview() ? static_cast<Responder*>(view->superview()) : view->window();
    return nullptr;
}

Responder* delegateOf(Window* window)
{
    return window ? dynamic_cast<Responder*>(window->delegate()) : nullptr;
}

const QString ChangeInProgressAction = QStringLiteral("changeInProgress");

}

Responder* Change::targetForAction(const QString& action)
{
    return NSApp ? NSApp->targetForAction(action) : nullptr;
}

Responder* Change::calcTargetForAction(const QString& action, View* view)
{
    if (!view)
        return nullptr;
    Responder* application = NSApp;
    bool applicationTried = false;
    QSet<Responder*> visited;
    Window* window = view->window();
    Responder* current = window ? (window->firstResponder() ? window->firstResponder() : window) : view;
    // The walk stops at the first responder that answers. A cycle in the chain is cut by visited,
    // after which the application still gets its turn; applicationTried keeps that to one turn,
    // also when the chain itself led there.
    while (current && !current->respondsToAction(action)) {
        visited.insert(current);
        Responder* next = nextInChain(current);
        // A window's delegate is asked only when the window has no next responder of its own.
        if (!next)
            if (auto* currentWindow = dynamic_cast<Window*>(current))
                next = delegateOf(currentWindow);
        if (next && visited.contains(next))
            next = nullptr;
        if (!next && !applicationTried)
            next = application;
        if (next == application)
            applicationTried = true;
        current = next;
    }
    return current;
}

bool Change::startChangeIn(View* view)
{
    changeInProgress_ = true;
    Responder* target = targetForAction(ChangeInProgressAction);
    if (!target && view)
        target = calcTargetForAction(ChangeInProgressAction, view);
    return startChangeWith(dynamic_cast<ChangeManager*>(target));
}

bool Change::startChangeWith(ChangeManager* manager)
{
    changeInProgress_ = true;
    if (!manager)
        return true;
    changeManager_ = manager;
    // The manager also answers true for a record that disabled itself in saveBeforeChange, so the
    // flag is checked as well.
    return manager->changeInProgress(this) && !disabled_;
}

// A record disabled on the way lets its manager go, which would otherwise wait for it and turn every
// later record into a part of it.
bool Change::endChange()
{
    if (changeManager_ && disabled_ && changeInProgress_) {
        changeInProgress_ = false;
        changeManager_->changeWithdrawn(this);
    }
    if (!changeManager_ || disabled_)
        return false;
    // Both flags must be set before changeComplete, which raises a fault for a record still in
    // progress or not marked done.
    hasBeenDone_ = true;
    changeInProgress_ = false;
    return changeManager_->changeComplete(this);
}

void Change::abandonChange()
{
    // Read before the flag is cleared, so that a second call does not reach the manager and mark
    // the document dirty again.
    const bool wasInProgress = changeInProgress_;
    disabled_ = true;
    changeInProgress_ = false;
    if (changeManager_ && wasInProgress)
        changeManager_->changeAbandoned(this);
}

QString Change::localizedOperationName(const QString& name)
{
    return localized(QStringLiteral("vorlanLibOperations"), name);
}

qint64 Change::ownMemorySize() const
{
    return RecordMemory::RecordBytes;
}
