#pragma once
#include "platform/foundation/Notification.h"

inline const char* const NSControlTextDidEndEditingNotification = "NSControlTextDidEndEditingNotification";
inline const char* const NSTextDidEndEditingNotification = "NSTextDidEndEditingNotification";
inline const char* const NSTextDidBeginEditingNotification = "NSTextDidBeginEditingNotification";
inline const char* const NSTextDidChangeNotification = "NSTextDidChangeNotification";

class Object;

// Hears how editing of a text field or a plain text went: a plain text asks before its first edit,
// tells of the first and of every edit, and tells how editing ended; the user information of the end
// holds the movement under "NSTextMovement".
class TextEditingDelegate {
public:
    virtual ~TextEditingDelegate() = default;
    virtual void controlTextDidEndEditing(const Notification&) {}
    virtual bool textShouldBeginEditing(Object*) { return true; }
    virtual void textDidBeginEditing(const Notification&) {}
    virtual void textDidChange(const Notification&) {}
    virtual void textDidEndEditing(const Notification&) {}
};
