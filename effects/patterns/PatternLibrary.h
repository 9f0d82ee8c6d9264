#pragma once
#include "platform/foundation/Ref.h"
#include <QString>

class Object;

// Puts the named-pattern registry behind the services the pages and drawing contexts call: whether a
// pattern exists, defining it in a context, the patterns a page archives and reads back. Installed
// once at start-up.
class PatternLibrary {
public:
    static void install();
    // Opens a pattern file from outside: registers it when its name is free and acceptable (writing the
    // user's copy) and answers the registered pattern of its name; null, after an alert, otherwise.
    static Ref<Object> openPatternFile(const QString& path);
};
