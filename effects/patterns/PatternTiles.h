#pragma once
#include <QString>
#include <QStringList>

class Pattern;

// Patterns inside the tiles of other patterns. While a tile is drawn (into its paint procedure or into a
// raster cell) its graphics may fill with other patterns, but not with the tile's own pattern nor with
// one whose tile leads back to it: such a fill keeps the plain colour, so that no tile draws itself.
class PatternTiles {
public:
    // Marks the pattern's tile as being drawn for the lifetime of the object; writesCode when the
    // drawing makes a paint procedure.
    class Scope {
    public:
        Scope(const Pattern& pattern, bool writesCode);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

    static bool isUsableInCurrentTile(const QString& name);
    static bool isMakingTileCode();
    // The registered patterns that the tile's graphics fill with, groups searched, in drawing order.
    static QStringList patternNamesOf(const Pattern& pattern);
    // Whether the tile's patterns, or theirs in turn, include the named one.
    static bool leadsTo(const Pattern& pattern, const QString& name);
};
