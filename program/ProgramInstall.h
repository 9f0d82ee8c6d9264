#pragma once

// The one place that wires the libraries together. A lower layer reaches a higher one only through a
// hook or service interface of its own; each library sets the ones it answers in its install function,
// and these two calls are all that set them. The program, the tests, the benchmarks, the fuzz targets
// and the tools call installLibraries first thing; only the program calls installPanels, once its
// application object exists (a test of one of those panels calls that library's install itself).
class ProgramInstall {
public:
    // The hooks that the canvas, the application, the effect graphics, the inspectors and the web library
    // answer for the layers below them, in the order of the layers. Nothing of the application needs to exist yet.
    static void installLibraries();
    // The panels' controllers that answer the application's commands: auto-trace, the PostScript console
    // and the animator.
    static void installPanels();
    // Takes back what installPanels set that outlives the application otherwise (the auto-trace panel).
    static void uninstallPanels();
};
