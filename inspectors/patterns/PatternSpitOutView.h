#pragma once
#include "canvas/page/GraphicViewVorlanDesign.h"

class Pattern;

// The offscreen page that turns a pattern's tile into the body of its paint procedure: its EPS has no
// header, setup or trailer of its own, so the text between the end of the setup and the trailer is the
// drawing of the tile's graphics alone. One per process; it serves one tile at a time.
class PatternSpitOutView : public GraphicViewVorlanDesign {
    QUILLO_CLASS(PatternSpitOutView)
public:
    PatternSpitOutView();
    static PatternSpitOutView& shared();

    // Puts the graphics (the objects themselves) at the front of the page, or empties it for null.
    void setGraphicsNoBoxGraphic(const QList<Ref<Graphic>>* graphics);
    // The body of the tile's paint procedure; empty while another tile is being made (a tile that
    // holds a graphic filled with its own pattern, say).
    static QString tileCode(const Pattern& pattern);
    // The part of EPS text after the first "%%EndSetup" line and before the first "%%Trailer".
    static QString filteredStringFromData(const QByteArray& eps);

protected:
    void beginPrologueBBox(PostScriptWriter&, const NSRect&) override {}
    void beginSetup(PostScriptWriter&) override {}
    void beginTrailer(PostScriptWriter&) override {}
};
