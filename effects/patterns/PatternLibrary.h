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
    // Reads a pattern file from outside for the editor: the pattern as read, which joins the library only
    // when the person saves it there; null, after an alert, when it does not read or its name cannot be used.
    static Ref<Object> openPatternFile(const QString& path);
};
