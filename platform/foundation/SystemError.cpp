/*
 * Reads errno at the call, so it must come before anything else that could change errno.
 */
#include "platform/foundation/SystemError.h"
#include <cerrno>
#include <cstring>

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}
