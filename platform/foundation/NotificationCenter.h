#pragma once
#include "platform/foundation/Notification.h"
#include <functional>
#include <vector>

// The process's notice board: observers register for a notice name (and optionally one object) and are
// called, in the order they registered, each time such a notice is posted.
class NotificationCenter {
public:
    using Observer = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    // Answers a token for removeObserver. A null object observes the name for every object.
    int addObserver(const QString& name, const Object* object, Observer observer);
    void removeObserver(int token);
    void postNotification(const Notification& notification);
    void postNotificationName(const QString& name, Object* object) { postNotification({name, object, {}}); }

private:
    struct Entry {
        int token;
        QString name;
        const Object* object;
        Observer observer;
    };
    std::vector<Entry> entries_;
    int nextToken_ = 1;
};
