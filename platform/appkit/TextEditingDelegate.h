#pragma once
#include "platform/foundation/Notification.h"

inline const char* const NSControlTextDidEndEditingNotification = "NSControlTextDidEndEditingNotification";
inline const char* const NSTextDidEndEditingNotification = "NSTextDidEndEditingNotification";

// Hears how editing of a text field or a plain text ended; the user information holds the movement
// under "NSTextMovement".
class TextEditingDelegate {
public:
    virtual ~TextEditingDelegate() = default;
    virtual void controlTextDidEndEditing(const Notification&) {}
    virtual void textDidEndEditing(const Notification&) {}
};
