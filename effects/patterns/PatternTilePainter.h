#pragma once
#include "platform/dps/PSMatrix.h"
#include <QImage>
#include <QString>

class Pattern;
class QPainter;
class QPainterPath;

// Paints pattern fills on the raster backend natively: the tile's graphics are drawn through the same
// drawing code as any graphic into one periodic cell at the device's scale, and the cell is repeated
// over the area. Tiles are anchored in pattern space, the context's default matrix (the halftone phase
// does not move them, as in PostScript). Overlapping or tiny steps are composed into one cell with at
// most MaxTileDraws tile drawings, so no step a file holds can stall a redraw. Cells are cached per
// pattern and scale until the pattern's definition is rebuilt. A pattern used inside a tile is anchored
// at the tile's corner; one whose tile leads back to the tile being drawn is not painted.
class PatternTilePainter {
public:
    static constexpr int MaxTileDraws = 256;
    // The cell image is never wider or higher than this; larger cells are drawn at a lower resolution.
    static constexpr int MaxCellPixels = 1024;

    // False when no such pattern is registered (the area then takes the current colour).
    static bool paint(QPainter& painter, const QPainterPath& area, const QString& name, const PSMatrix& patternSpace);
    // The cell of the pattern at the scale, and the size it covers in pattern space.
    static QImage cell(const Pattern& pattern, double scale, QSizeF* cellSize, int* tileDraws = nullptr);
    static void forgetCells();
};
