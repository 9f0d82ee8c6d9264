/*
 * Hands the caller's variable arguments to vprintf, then flushes standard output.
 */
#include "platform/foundation/ConsoleNote.h"
#include <cstdarg>
#include <cstdio>

void consoleNote(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::vprintf(format, arguments);
    va_end(arguments);
    std::fflush(stdout);
}
