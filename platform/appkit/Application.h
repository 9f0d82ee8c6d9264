#pragma once
#include "platform/appkit/events/EventClock.h"
#include "platform/appkit/events/ModalSession.h"
#include "platform/appkit/events/Responder.h"
#include "platform/appkit/events/RunLoop.h"
#include <memory>
#include <vector>

class ApplicationDelegate;
class Menu;
class MenuItem;
class Window;
class WindowHost;

// The application object: the windows on screen front to back, the key and main windows, the event being
// handled, dispatch of queued events, untargeted actions and modal runs. A modal run or session keeps
// input for its window; input for the other windows is dropped. There is one, reached through NSApp.
class Application : public Responder {
    QUILLO_CLASS(Application)
public:
    Application();
    ~Application() override;

    // Windows.
    std::vector<Window*> windows() const;
    std::vector<Window*> orderedWindows() const;
    Window* windowWithWindowNumber(int number) const;
    Window* keyWindow() const { return keyWindow_; }
    Window* mainWindow() const { return mainWindow_; }
    void setKeyWindow(Window* window);
    void setMainWindow(Window* window);

    // Events.
    Event* currentEvent() const { return currentEvent_.get(); }
    void setCurrentEvent(Ref<Event> event) { currentEvent_ = std::move(event); }
    virtual void sendEvent(Event* event);
    Ref<Event> nextEventMatchingMask(unsigned mask, double until = EventClock::distantFuture,
                                     const QString& mode = RunLoop::EventTrackingMode, bool dequeue = true);
    void postEvent(Ref<Event> event, bool atStart);
    // Sends every queued event, in order, then brings the windows on screen up to date.
    void dispatchQueuedEvents();
    // On fake time: lets scripted events arrive and timers fire as fake time runs on, dispatching as it
    // goes, until nothing more is scheduled (or until `until`).
    void runScriptedEvents(double until = EventClock::distantFuture);
    void updateWindows();

    // Actions.
    Responder* targetForAction(const QString& action) const;
    bool sendAction(const QString& action, Responder* target, Object* sender);

    // The main menu, whose key equivalents fire from key-down events with Command or Control held (not
    // while a modal run or session lasts), and the menu that lists the windows showing it.
    Menu* mainMenu() const { return mainMenu_.get(); }
    void setMainMenu(Ref<Menu> menu);
    Menu* windowsMenu() const { return windowsMenu_; }
    void setWindowsMenu(Menu* menu);

    // Modal runs (through the Presenter) and sessions.
    int runModalForWindow(Window* window);
    void stopModal() { stopModalWithCode(NSRunStoppedResponse); }
    void abortModal() { stopModalWithCode(NSRunAbortedResponse); }
    void stopModalWithCode(int code);
    ModalSession* beginModalSession(Window* window);
    int runModalSession(ModalSession* session);
    void endModalSession(ModalSession* session);
    Window* modalWindow() const;
    // Waits for the next input or timer of a modal run; on fake time moves the clock to it, and raises
    // when nothing more can come.
    void waitForModalInput();

    ApplicationDelegate* delegate() const { return delegate_; }
    void setDelegate(ApplicationDelegate* delegate) { delegate_ = delegate; }
    // Tells the delegate about launching and runs Qt's event loop until terminate.
    int run();
    virtual void terminate(Object* sender = nullptr);
    // Brings the program to the front: its key window (else its main or front window) is raised and
    // asked for the keyboard, as when the person clicks it. The flag is the platform's and changes nothing.
    void activateIgnoringOtherApps(bool flag);
    static void beep();
    // How many times the program has beeped, for scripted runs that check it.
    static int beepCount();

    // For windows.
    void windowOrderedFront(Window* window);
    void windowOrderedOut(Window* window);
    void windowWillGo(Window* window);

    // Sends a key with Command or Control to the main menu; answers whether an item took it. Nothing is
    // taken during a modal run.
    bool performKeyEquivalent(Event* event);

private:
    bool blockedByModal(const Event* event) const;
    void updateWindowsMenu(Menu& menu);
    static void releaseModality(WindowHost* host);

    std::vector<Ref<Window>> onScreen_;  // front first; the list keeps windows on screen alive
    Window* keyWindow_ = nullptr;
    Window* mainWindow_ = nullptr;
    Ref<Event> currentEvent_;
    std::vector<std::unique_ptr<ModalSession>> sessions_;
    ApplicationDelegate* delegate_ = nullptr;
    Ref<Menu> mainMenu_;
    Menu* windowsMenu_ = nullptr;
    std::vector<Ref<MenuItem>> windowItems_;
};

// The application object, null before it is made.
extern Application* NSApp;
