#pragma once
#include "platform/appkit/events/Event.h"
#include "platform/foundation/Object.h"
#include <QHash>
#include <functional>
#include <vector>

class MenuItem;

// A link of the responder chain: views, windows and the application. Events that a responder does not
// handle go to its next responder. Actions are named by string (the design's method names without
// colons, such as "copy" or "moveLeft") and registered by the responders that answer them.
class Responder : public Object {
    QUILLO_CLASS(Responder)
public:
    using Action = std::function<void(Object* sender)>;

    Responder() = default;
    Responder(const Responder&) = delete;
    Responder& operator=(const Responder&) = delete;

    Responder* nextResponder() const { return nextResponder_; }
    void setNextResponder(Responder* responder) { nextResponder_ = responder; }

    virtual bool acceptsFirstResponder() { return false; }
    virtual bool becomeFirstResponder() { return true; }
    virtual bool resignFirstResponder() { return true; }

    virtual void mouseDown(Event* event);
    virtual void mouseUp(Event* event);
    virtual void mouseDragged(Event* event);
    virtual void rightMouseDown(Event* event);
    virtual void rightMouseUp(Event* event);
    virtual void rightMouseDragged(Event* event);
    virtual void mouseMoved(Event* event);
    virtual void mouseEntered(Event* event);
    virtual void mouseExited(Event* event);
    virtual void keyDown(Event* event);
    virtual void keyUp(Event* event);
    virtual void flagsChanged(Event* event);
    virtual void scrollWheel(Event* event);
    // Sends an event to the method of its type.
    void dispatchEvent(Event* event);

    bool respondsToAction(const QString& action) const { return actions_.contains(action); }
    // Performs the action when this responder answers it.
    bool performAction(const QString& action, Object* sender);
    // Performs the action on the first responder of the chain, from this one on, that answers it.
    bool tryToPerform(const QString& action, Object* sender);
    // Asked before a menu item whose action this responder receives shows or fires: answers whether it
    // is enabled, and may retitle it. Everything is enabled by default.
    virtual bool validateMenuItem(MenuItem* item);

    // Turns key events into text and the standard actions ("moveLeft", "deleteBackward", "insertNewline").
    void interpretKeyEvents(const std::vector<Ref<Event>>& events);
    virtual void insertText(const QString& text);
    virtual void doCommandBySelector(const QString& action);
    // The standard action a key stands for, or an empty string for a key that types text.
    static QString actionForKey(const Event* event);

protected:
    void addAction(const QString& name, Action action) { actions_.insert(name, std::move(action)); }

private:
    Responder* nextResponder_ = nullptr;
    QHash<QString, Action> actions_;
};
