#pragma once
#include "platform/foundation/Ref.h"
#include <functional>

class Class;
class Object;

// The cursors of the drawing tools by graphic class. A class (or the application, for cursors it owns)
// registers one at load; a class without one shows the nearest superclass's, else the cross cursor.
class ToolCursors {
public:
    using Maker = std::function<Ref<Object>()>;
    static void setCursor(const Class& graphicClass, Maker cursor);
    static Ref<Object> cursorFor(const Class* graphicClass);
};
