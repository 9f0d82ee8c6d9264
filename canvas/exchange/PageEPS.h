#pragma once
#include "canvas/page/GraphicViewVorlanDesign.h"

class PostScriptWriter;
class QIODevice;

// EPS of one drawing page: the header comments, the prologue with the procedure set and the patterns
// the page uses, the setup, the drawing of the graphics that meet a rectangle and the trailer. The
// page's virtual hooks write the comments, so that a page whose EPS is a fragment of another job's text
// can leave them out.
class PageEPS {
public:
    explicit PageEPS(GraphicViewVorlanDesign& page) : page_(page) {}

    // EPS of the graphics that meet the rectangle, its lower-left corner at the origin, written as a
    // print job is, through the writer to a device: here one in memory.
    QByteArray dataInsideRect(const NSRect& rect);
    // The same written to the device as it is made; false when the device refused a write.
    bool writeInsideRect(const NSRect& rect, QIODevice& output);
    // The page's default header, setup and trailer.
    void beginPrologueBBox(PostScriptWriter& writer, const NSRect& box);
    static void beginSetup(PostScriptWriter& writer);
    void beginTrailer(PostScriptWriter& writer);

    // While set, EPS output adds no embedded-object data (a pattern's tile is being made).
    static void setShouldNotEmbed(bool flag);
    static bool shouldNotEmbed();

private:
    GraphicViewVorlanDesign& page_;
};
