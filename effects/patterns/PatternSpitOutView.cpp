/*
 * Turns a pattern's graphics into PostScript text by lending them to one shared view, having it
 * write EPS for the tile's rectangle, and cutting out the part between setup and trailer. The view
 * is emptied again after each use.
 */
#include "effects/patterns/PatternSpitOutView.h"
#include "effects/patterns/Pattern.h"

QUILLO_DEFINE_CLASS(PatternSpitOutView, GraphicViewVorlanDesign)

PatternSpitOutView::PatternSpitOutView() : GraphicViewVorlanDesign(NSMakeRect(0, 0, 500, 500)) {}

PatternSpitOutView& PatternSpitOutView::shared()
{
    static Ref<PatternSpitOutView> view = makeRef<PatternSpitOutView>();
    return *view;
}

void PatternSpitOutView::setGraphicsNoBoxGraphic(const QList<Ref<Graphic>>* graphics)
{
    glist_.clear();
    if (graphics)
        glist_ = *graphics;
    getSelection();
    for (const Ref<Graphic>& graphic : glist_)
        graphic->deselect();
    getSelection();
}

QString PatternSpitOutView::filteredStringFromData(const QByteArray& eps)
{
    const QString text = QString::fromLatin1(eps);
    const QString setupEnd = QStringLiteral("%%EndSetup");
    const qsizetype setup = text.indexOf(setupEnd);
    if (setup < 0)
        return text;
    // The extra 1 skips the line end after the marker, and the 1 taken off below drops the one
    // before the trailer. With "%%EndSetup", a newline, "A", a newline and "%%Trailer", start is
    // 11, the trailer 13 and end 12, which leaves "A".
    const qsizetype start = setup + setupEnd.size() + 1;
    const qsizetype trailer = text.indexOf(QStringLiteral("%%Trailer"), start);
    const qsizetype end = trailer >= 0 ? trailer - 1 : text.size() - 1;
    return end > start ? text.mid(start, end - start) : QString();
}

QString PatternSpitOutView::tileCode(const Pattern& pattern)
{
    static bool busy = false;
    // The view is shared, so a nested call would replace the graphics being written; it gets an
    // empty string instead.
    if (busy)
        return {};
    busy = true;
    PatternSpitOutView& view = shared();
    for (const Ref<Graphic>& graphic : pattern.graphics())
        graphic->changeOverSample(false);
    view.setGraphicsNoBoxGraphic(&pattern.graphics());
    setShouldNotEmbed(true);
    const QByteArray eps = view.dataWithEPSInsideRect(NSMakeRect(0, 0, pattern.patternWidth(), pattern.patternHeight()));
    setShouldNotEmbed(false);
    view.setGraphicsNoBoxGraphic(nullptr);
    busy = false;
    return filteredStringFromData(eps);
}
