/*
 * Passes events and commands along the nextResponder_ chain until a responder deals with them.
 * dispatchEvent turns an event's type into a handler call, and the handlers here just hand the
 * event on. Key input has a second path: interpretKeyEvents turns key presses into command names,
 * looked up in each responder's actions_ table, or into text for insertText. Key presses, text and
 * commands that reach the end of the chain unhandled beep; other events end there silently.
 */
#include "platform/appkit/events/Responder.h"
#include <QApplication>

QUILLO_DEFINE_NAMED_CLASS(Responder, Object, "NSResponder")

void Responder::mouseDown(Event* e) { if (nextResponder_) nextResponder_->mouseDown(e); }
// These defaults recurse until nextResponder_ is null, so the chain must not contain a loop.
void Responder::mouseUp(Event* e) { if (nextResponder_) nextResponder_->mouseUp(e); }
void Responder::mouseDragged(Event* e) { if (nextResponder_) nextResponder_->mouseDragged(e); }
void Responder::rightMouseDown(Event* e) { if (nextResponder_) nextResponder_->rightMouseDown(e); }
void Responder::rightMouseUp(Event* e) { if (nextResponder_) nextResponder_->rightMouseUp(e); }
void Responder::rightMouseDragged(Event* e) { if (nextResponder_) nextResponder_->rightMouseDragged(e); }
void Responder::mouseMoved(Event* e) { if (nextResponder_) nextResponder_->mouseMoved(e); }
void Responder::mouseEntered(Event* e) { if (nextResponder_) nextResponder_->mouseEntered(e); }
void Responder::mouseExited(Event* e) { if (nextResponder_) nextResponder_->mouseExited(e); }
void Responder::keyUp(Event* e) { if (nextResponder_) nextResponder_->keyUp(e); }
void Responder::flagsChanged(Event* e) { if (nextResponder_) nextResponder_->flagsChanged(e); }
void Responder::scrollWheel(Event* e) { if (nextResponder_) nextResponder_->scrollWheel(e); }

// A key nobody takes beeps at the end of the chain.
void Responder::keyDown(Event* e)
{
    if (nextResponder_)
        nextResponder_->keyDown(e);
    else
        QApplication::beep();
}

void Responder::dispatchEvent(Event* e)
{
    // Types without a case, such as NSPeriodic, are ignored and not passed along the chain.
    switch (e->type()) {
    case NSLeftMouseDown: mouseDown(e); break;
    case NSLeftMouseUp: mouseUp(e); break;
    case NSLeftMouseDragged: mouseDragged(e); break;
    case NSRightMouseDown: rightMouseDown(e); break;
    case NSRightMouseUp: rightMouseUp(e); break;
    case NSRightMouseDragged: rightMouseDragged(e); break;
    case NSMouseMoved: mouseMoved(e); break;
    case NSMouseEntered: mouseEntered(e); break;
    case NSMouseExited: mouseExited(e); break;
    case NSKeyDown: keyDown(e); break;
    case NSKeyUp: keyUp(e); break;
    case NSFlagsChanged: flagsChanged(e); break;
    case NSScrollWheel: scrollWheel(e); break;
    default: break;
    }
}

bool Responder::performAction(const QString& action, Object* sender)
{
    auto it = actions_.constFind(action);
    // Looks only in this responder's own table. The answer tells whether an action was found, not
    // how it went.
    if (it == actions_.constEnd()) return false;
    Action fn = it.value();  // the action may replace the table entry while it runs
    fn(sender);
    return true;
}

bool Responder::tryToPerform(const QString& action, Object* sender)
{
    // The nearest responder with the action wins; one of the same name further along does not run.
    for (Responder* r = this; r; r = r->nextResponder_)
        if (r->performAction(action, sender)) return true;
    return false;
}

bool Responder::validateMenuItem(MenuItem*)
{
    return true;
}

QString Responder::actionForKey(const Event* e)
{
    const QString& chars = e->charactersIgnoringModifiers();
    // Counts UTF-16 units, so an empty string, several characters or a surrogate pair name no
    // command.
    if (chars.size() != 1) return {};
    // Shift is the only modifier looked at, and it matters only for the arrows: Shift with Home
    // still scrolls, and Control with Left gives plain moveLeft.
    bool shift = e->modifierFlags() & NSShiftKeyMask;
    switch (chars.at(0).unicode()) {
    case NSLeftArrowFunctionKey: return shift ? QStringLiteral("moveLeftAndModifySelection") : QStringLiteral("moveLeft");
    case NSRightArrowFunctionKey: return shift ? QStringLiteral("moveRightAndModifySelection") : QStringLiteral("moveRight");
    case NSUpArrowFunctionKey: return shift ? QStringLiteral("moveUpAndModifySelection") : QStringLiteral("moveUp");
    case NSDownArrowFunctionKey: return shift ? QStringLiteral("moveDownAndModifySelection") : QStringLiteral("moveDown");
    case NSBackspaceCharacter: case 0x08: return QStringLiteral("deleteBackward");
    case NSDeleteFunctionKey: return QStringLiteral("deleteForward");
    case NSCarriageReturnCharacter: case NSEnterCharacter: case 0x0A: return QStringLiteral("insertNewline");
    case NSTabCharacter: return QStringLiteral("insertTab");
    case NSBackTabCharacter: return QStringLiteral("insertBacktab");
    case NSEscapeCharacter: return QStringLiteral("cancelOperation");
    case NSHomeFunctionKey: return QStringLiteral("scrollToBeginningOfDocument");
    case NSEndFunctionKey: return QStringLiteral("scrollToEndOfDocument");
    case NSPageUpFunctionKey: return QStringLiteral("scrollPageUp");
    case NSPageDownFunctionKey: return QStringLiteral("scrollPageDown");
    // Empty means no command; interpretKeyEvents then tries the key as text.
    default: return {};
    }
}

void Responder::interpretKeyEvents(const std::vector<Ref<Event>>& events)
{
    for (const Ref<Event>& e : events) {
        if (e->type() != NSKeyDown) continue;
        QString action = actionForKey(e.get());
        // The command is tried first, so that keys such as Return or Tab act as commands and do
        // not insert their character. Without a command, the first character decides: "a" is
        // inserted, while one from 0xF700 to 0xF8FF, both ends included, is dropped without a
        // beep.
        if (!action.isEmpty())
            doCommandBySelector(action);
        else if (!e->characters().isEmpty() && !(e->characters().at(0).unicode() >= 0xF700
                                                 && e->characters().at(0).unicode() <= 0xF8FF))
            insertText(e->characters());
    }
}

void Responder::insertText(const QString& text)
{
    if (nextResponder_)
        nextResponder_->insertText(text);
    else
        QApplication::beep();
}

void Responder::doCommandBySelector(const QString& action)
{
    // The search starts at this responder, which is also the sender, so an action further up the
    // chain can tell where the key was interpreted.
    if (!tryToPerform(action, this)) QApplication::beep();
}
