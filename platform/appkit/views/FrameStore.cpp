/*
 * Reads and writes window frame strings in the user defaults, with one key prefix shared by both
 * directions, and leaves a frame that has not changed unwritten.
 */
#include "platform/appkit/views/FrameStore.h"
#include "platform/foundation/UserDefaults.h"

namespace {
QString keyFor(const QString& name)
{
    return QStringLiteral("NSWindow Frame ") + name;
}
}

QString FrameStore::savedFrame(const QString& name)
{
    return UserDefaults::standardUserDefaults().stringForKey(keyFor(name));
}

void FrameStore::saveFrame(const QString& name, const QString& frame)
{
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    if (defaults.stringForKey(keyFor(name)) != frame) defaults.setObject(frame, keyFor(name));
}
