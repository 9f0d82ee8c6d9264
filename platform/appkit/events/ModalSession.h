#pragma once

class Window;

// Answers of modal runs and sessions, as the original platform numbered them.
enum {
    NSRunStoppedResponse = -1000,
    NSRunAbortedResponse = -1001,
    NSRunContinuesResponse = -1002,
};

// One modal run or session: the window it keeps input for and the answer once it is stopped.
struct ModalSession {
    Window* window = nullptr;
    int code = NSRunContinuesResponse;
};
