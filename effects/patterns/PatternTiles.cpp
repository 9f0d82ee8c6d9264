// Patterns used inside the tiles of other patterns.
#include "canvas/GraphicView.h"
#include "effects/patterns/Pattern.h"
#include <QSet>
#include <vector>

namespace {

struct TileInProgress {
    QString name;
    bool writesCode;
};

std::vector<TileInProgress>& tilesInProgress()
{
    static std::vector<TileInProgress> tiles;
    return tiles;
}

}

Pattern::TileScope::TileScope(const Pattern& pattern, bool writesCode)
{
    tilesInProgress().push_back({pattern.patternName(), writesCode});
}

Pattern::TileScope::~TileScope() { tilesInProgress().pop_back(); }

bool Pattern::isMakingTileCode() { return !tilesInProgress().empty() && tilesInProgress().back().writesCode; }

bool Pattern::isUsableInCurrentTile(const QString& name)
{
    if (tilesInProgress().empty())
        return true;
    const QString& tile = tilesInProgress().back().name;
    const Ref<Pattern> pattern = patternForName(name);
    if (name != tile && !(pattern && pattern->tileLeadsTo(tile)))
        return true;
    qWarning("PATTERN: %s: the tile of %s leads back to it; that fill takes the plain colour", qPrintable(name),
             qPrintable(tile));
    return false;
}

QStringList Pattern::tilePatternNames() const { return GraphicView::patternNamesOf(graphics_); }

bool Pattern::tileLeadsTo(const QString& name) const
{
    QSet<QString> seen;
    QStringList pending = tilePatternNames();
    while (!pending.isEmpty()) {
        const QString next = pending.takeLast();
        if (next == name)
            return true;
        if (seen.contains(next))
            continue;
        seen.insert(next);
        if (const Ref<Pattern> pattern = patternForName(next))
            pending += pattern->tilePatternNames();
    }
    return false;
}
