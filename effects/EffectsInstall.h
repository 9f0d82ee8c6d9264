#pragma once

// The hooks of the layers below that the effect graphics answer: the paths the page's Path menu makes
// (PathServices), the undo records of a knob drag of arcs and point paths (PageMouseHandler), the reader
// of "GXimage" files (GravixImageFiles), the product page's text-effect utilities (PageEffectHooks) and
// the pattern library (PatternLibrary::install).
// ProgramInstall calls this once, before any document is made.
class EffectsInstall {
public:
    static void install();
};
