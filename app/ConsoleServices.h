#pragma once

class Object;
class WindowDelegate;

// What the application asks of the PostScript console. The console subsystem sets its implementation at
// start-up; until then there is no console and nothing happens.
class ConsoleServices {
public:
    virtual ~ConsoleServices() = default;

    // Orders the shared output window front and opens a new code window.
    virtual void createWindow(Object* /*sender*/) {}
    // Whether a window's delegate is one of the console's code windows or its controller.
    virtual bool isConsoleDelegate(const WindowDelegate* /*delegate*/) const { return false; }
    // Puts a code window's selection into the find panel; NO when the delegate is no code window.
    virtual bool doFindSelection(WindowDelegate* /*codeWindow*/, Object* /*sender*/) { return false; }

    static ConsoleServices& shared();
    // Sets the console (not owned); null restores the stand-in.
    static void setShared(ConsoleServices* console);
};
