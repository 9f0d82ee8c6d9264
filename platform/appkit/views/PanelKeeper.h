#pragma once
#include <functional>

// The panels made once for the run (preferences, problem report, inspectors...) are released here, in
// one order, newest first, once the documents have closed and while Qt's application object still
// exists: a panel released by the exit handlers after main returned would take down its widgets after
// the windows that hosted them were gone.
class PanelKeeper {
public:
    // How to release one panel kept for the run; releaseAll calls it once.
    static void keep(std::function<void()> release);
    // Releases the kept panels, newest first, and deletes the widgets they left for later deletion. A
    // panel asked for afterwards is made, and kept, again.
    static void releaseAll();
};
