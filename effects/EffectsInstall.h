#pragma once

// What the effect graphics add to the layers below: the page's Path menu (a PageCommandSet), the undo
// records of a knob drag of arcs and point paths (PageMouseHandler), the reader of "GXimage" files
// (GravixImageFiles), the product page's text-effect utilities (PageEffectHooks) and the pattern library
// (PatternLibrary::install). ProgramInstall calls this once, before any document is made.
class EffectsInstall {
public:
    static void install();
};
