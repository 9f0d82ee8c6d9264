#pragma once

// What the PostScript console answers for the application (ConsoleServices): its code windows opened
// from the Tools menu, and its windows told apart from documents. ProgramInstall calls this once the
// application exists; a test of the console calls it too.
class ConsoleInstall {
public:
    static void install();
};
