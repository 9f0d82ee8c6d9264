/*
 * Tracks the tiles being drawn as a stack and searches the patterns they use, so that a fill
 * leading back to its own tile can be refused. Scope objects push and pop the entries, and
 * questions about the current tile look at the innermost one.
 */
#include "effects/patterns/PatternTiles.h"
#include "canvas/PatternServices.h"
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

PatternTiles::Scope::Scope(const Pattern& pattern, bool writesCode)
{
    tilesInProgress().push_back({pattern.patternName(), writesCode});
}

// Removes the last entry, whichever it is, so scopes must end in the reverse order of their
// creation.
PatternTiles::Scope::~Scope() { tilesInProgress().pop_back(); }

bool PatternTiles::isMakingTileCode() { return !tilesInProgress().empty() && tilesInProgress().back().writesCode; }

bool PatternTiles::isUsableInCurrentTile(const QString& name)
{
    if (tilesInProgress().empty())
        return true;
    const QString& tile = tilesInProgress().back().name;
    const Ref<Pattern> pattern = Pattern::patternForName(name);
    // If A's tile fills with B and B's with A, then B is refused while A is drawn. An unregistered
    // name has no tile to follow and passes.
    if (name != tile && !(pattern && leadsTo(*pattern, tile)))
        return true;
    qWarning("PATTERN: %s: the tile of %s leads back to it; that fill takes the plain colour", qPrintable(name),
             qPrintable(tile));
    return false;
}

QStringList PatternTiles::patternNamesOf(const Pattern& pattern) { return PatternServices::patternNamesOf(pattern.graphics()); }

bool PatternTiles::leadsTo(const Pattern& pattern, const QString& name)
{
    QSet<QString> seen;
    QStringList pending = patternNamesOf(pattern);
    while (!pending.isEmpty()) {
        const QString next = pending.takeLast();
        if (next == name)
            return true;
        // Without this, two patterns that use each other but not the wanted name would keep the
        // search going forever.
        if (seen.contains(next))
            continue;
        seen.insert(next);
        if (const Ref<Pattern> used = Pattern::patternForName(next))
            pending += patternNamesOf(*used);
    }
    return false;
}
