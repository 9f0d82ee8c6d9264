/*
 * Draws a pattern's graphics on one shared offscreen page and cuts the drawing code out of the
 * resulting EPS. tileCode lends the graphics to the page, takes the EPS of the tile's rectangle,
 * empties the page and then filters the text.
 */
#include "inspectors/patterns/PatternSpitOutView.h"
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
    state_.glist.clear();
    if (graphics)
        state_.glist = *graphics;
    getSelection();
    for (const Ref<Graphic>& graphic : state_.glist)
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
    // For "%%EndSetup\nfill\n%%Trailer" the start is 11, the trailer 16 and the end 15, which
    // gives "fill" without either line break. With no trailer the last character is dropped; with
    // no setup line the text comes back whole.
    const qsizetype start = setup + setupEnd.size() + 1;
    const qsizetype trailer = text.indexOf(QStringLiteral("%%Trailer"), start);
    const qsizetype end = trailer >= 0 ? trailer - 1 : text.size() - 1;
    return end > start ? text.mid(start, end - start) : QString();
}

QString PatternSpitOutView::tileCode(const Pattern& pattern)
{
    static bool busy = false;
    if (busy)
        return {};
    PatternSpitOutView& view = shared();
    // The view is emptied and the flags lowered however the drawing ends.
    struct InUse {
        // The destructor undoes the steps in reverse, also when drawing throws, and lowers busy
        // last, once the page is empty again.
        PatternSpitOutView& view;
        InUse(PatternSpitOutView& v, const Pattern& pattern) : view(v)
        {
            busy = true;
            view.setGraphicsNoBoxGraphic(&pattern.graphics());
            setShouldNotEmbed(true);
        }
        ~InUse()
        {
            setShouldNotEmbed(false);
            view.setGraphicsNoBoxGraphic(nullptr);
            busy = false;
        }
    };
    for (const Ref<Graphic>& graphic : pattern.graphics())
        graphic->changeOverSample(false);
    QByteArray eps;
    {
        const InUse inUse(view, pattern);
        eps = view.dataWithEPSInsideRect(NSMakeRect(0, 0, pattern.patternWidth(), pattern.patternHeight()));
    }
    return filteredStringFromData(eps);
}
