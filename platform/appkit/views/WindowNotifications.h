#pragma once
#include <QString>

// Posted to the default notification center with the window as object: a window becoming main after its
// delegate heard of it, a window closing before its delegate lets go of it.
inline const QString NSWindowDidBecomeMainNotification = QStringLiteral("NSWindowDidBecomeMainNotification");
inline const QString NSWindowWillCloseNotification = QStringLiteral("NSWindowWillCloseNotification");
