#pragma once
#include "graphics/Graphic.h"
#include <QByteArray>

class Pasteboard;

// How image graphics, which the page subsystem sits above, read what only the pages can make: the
// PostScript of a graphic-list file or of pasted graphics (made in memory on a page of its own, so the
// user's pasteboard is never touched), and pasted pictures. CanvasInstall sets them up.
class ImageSources {
public:
    // The graphic drawn alone as PostScript on a page of its size; empty for none.
    static QByteArray postScriptOf(const Ref<Graphic>& graphic);
    // The pasteboard's graphic list as PostScript; empty when it does not decode.
    static QByteArray postScriptOfPastedList(Pasteboard* pasteboard);
    // Hands the sources to the image graphics.
    static void install();
};
