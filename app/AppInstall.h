#pragma once

// The hooks of the layers below that the application answers: the freehand tool shows the
// application's pencil (ToolCursors), and Use Selection for Find in any text view fills the find panel
// (TextView). ProgramInstall calls this once, before any document is made.
class AppInstall {
public:
    static void install();
};
