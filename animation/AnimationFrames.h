#pragma once
#include "canvas/page/GraphicView.h"
#include <QImage>
#include <QString>

// The frames of an animation as files: the frame box drawn into an image of one pixel a point, with a
// transparent or a coloured background, and written as a GIF through the web export's writer or as a
// TIFF through the page's encoder. File names come from a base path: "Spin.07.gif", "x.12.tiff".
class AnimationFrames {
public:
    using GraphicList = GraphicView::GraphicList;

    struct Look {
        NSRect box;
        bool alpha = false;
        Ref<Color> background;
        // Whether the copies are selected again after drawing (all but the play of every record).
        bool reselect = true;
    };

    // The copies drawn from the back, without knobs, into an image of the box. Null for a box without
    // pixels or of more than the cache's pixel limit.
    static QImage render(const GraphicList& copies, const Look& look);
    // The path of frame number n beside the base: "%@.%02d.gif" or "%@.%d.tiff".
    static QString framePath(const QString& basePath, int number, bool gif);
    // The frame's bytes as a GIF or a TIFF file; empty when it could not be encoded.
    static QByteArray encode(const QImage& frame, bool gif);
    // Writes the frame whole or not at all; NO when it could not be written.
    static bool write(const QImage& frame, const QString& path, bool gif);
    // The marker a GIF folder gets: the companion utility opens it to make one animated GIF.
    static QString markerPath(const QString& folder);
    static bool writeMarker(const QString& folder);
    // Whether a box of this size is one the animator can render.
    static bool fitsCache(const NSSize& size);
};
