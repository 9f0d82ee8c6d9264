#pragma once
#include <QString>

// Where windows keep their frames under a name between runs: in the user defaults, as the string of
// Window::stringWithSavedFrame under "NSWindow Frame <name>".
class FrameStore {
public:
    static QString savedFrame(const QString& name);
    static void saveFrame(const QString& name, const QString& frame);
};
