#pragma once

// What the inspectors' library answers for the layers below: the PostScript of a pattern's tile, which
// the pattern editor's offscreen page makes (Pattern::setTileCodeMaker). ProgramInstall calls this once,
// before any document is made.
class InspectorsInstall {
public:
    static void install();
};
