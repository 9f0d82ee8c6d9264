#include "app/ConsoleServices.h"

namespace {
ConsoleServices* installedConsole = nullptr;
}

ConsoleServices& ConsoleServices::shared()
{
    static ConsoleServices standIn;
    return installedConsole ? *installedConsole : standIn;
}

void ConsoleServices::setShared(ConsoleServices* console)
{
    installedConsole = console;
}
