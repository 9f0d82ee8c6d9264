#pragma once

// The hooks of the layers below that the canvas answers: text edited in place records its changes on
// the page (TextEditingServices), and image graphics read graphic lists and pasted pictures through the
// pages (ImageSources). ProgramInstall calls this once, before any document is made.
class CanvasInstall {
public:
    static void install();
};
