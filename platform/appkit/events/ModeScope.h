#pragma once
#include "platform/appkit/events/RunLoop.h"

// Puts the run loop into a mode for the length of a scope.
class ModeScope {
public:
    explicit ModeScope(const QString& mode) { RunLoop::current().enterMode(mode); }
    ~ModeScope() { RunLoop::current().leaveMode(); }
    ModeScope(const ModeScope&) = delete;
    ModeScope& operator=(const ModeScope&) = delete;
};
