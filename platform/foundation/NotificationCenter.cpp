/*
 * Keeps observers in registration order and delivers each notice synchronously, before the posting
 * call returns. Tokens identify registrations, both for removal and during delivery.
 */
#include "platform/foundation/NotificationCenter.h"
#include <algorithm>

NotificationCenter& NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

int NotificationCenter::addObserver(const QString& name, const Object* object, Observer observer)
{
    // Tokens count upwards and are not reused on removal, so an old token cannot match a later
    // registration.
    const int token = nextToken_++;
    entries_.push_back({token, name, object, std::move(observer)});
    return token;
}

void NotificationCenter::removeObserver(int token)
{
    std::erase_if(entries_, [token](const Entry& entry) { return entry.token == token; });
}

// Observers may register or leave while a notice is delivered, so the matching ones are copied first.
void NotificationCenter::postNotification(const Notification& notification)
{
    std::vector<Entry> matching;
    for (const Entry& entry : entries_)
        if (entry.name == notification.name && (!entry.object || entry.object == notification.object))
            matching.push_back(entry);
    for (const Entry& entry : matching) {
        // An earlier observer may have removed this one, so its token is looked up again before
        // the call. Observers added during delivery wait for the next notice.
        const bool stillThere = std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.token == entry.token; });
        if (stillThere)
            entry.observer(notification);
    }
}
