/*
 * Keeps a grid of swatches in step with Pattern's registry and takes new patterns into both. The
 * window is built once, in shared(): loadNib sets up an empty grid and restores the saved frame,
 * then loadMatrix fills the cells. A pattern arriving through addPattern first has its name
 * checked, then enters the registry, and only then gets a cell, because the cell's place is worked
 * out from the registry's count. Resizing goes through numberColumns_: windowWillResizeToSize sets
 * it and windowDidResize rebuilds the grid when it differs from the grid's own count.
 */
#include "inspectors/patterns/PatternPalette.h"
#include "app/documents/DocumentVorlanDesign.h"
#include "app/panels/GetStringValue.h"
#include "canvas/page/GraphicViewVorlanDesign.h"
#include "canvas/scrolling/ScrollView.h"
#include "inspectors/patterns/MakePattern.h"
#include "effects/patterns/Pattern.h"
#include "effects/patterns/PatternSwatch.h"
#include "inspectors/patterns/PatternMatrix.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/pasteboard/Pasteboard.h"
#include "platform/appkit/presenters/Presenter.h"
#include "platform/appkit/views/ClipView.h"
#include "platform/appkit/views/Panel.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/StringTable.h"
#include <algorithm>

QUILLO_DEFINE_CLASS(PatternPalette, DragPalette)

namespace {

QString text(const char* english) { return localized(QStringLiteral("vorlanLib"), QLatin1String(english)); }

// The palette's width for a proposed one: whole columns of cells, a column more where over half of one
// would show. Sets the column count.
float snappedWidth(float proposed, float extra, int* columns)
{
    // Not even one column fits, so the width is held at one cell plus the extra.
    if (PatternPalette::CellSide + extra > proposed) {
        *columns = 1;
        return PatternPalette::CellSide + extra;
    }
    // With an extra of 25 and a proposed width of 200, t is 175: six columns and 7 over, so six
    // columns and a width of 193. A proposed 210 leaves 17 over, so seven columns and 221. A
    // remainder of 14 or more adds the column.
    const int t = int(proposed - extra);
    const int side = int(PatternPalette::CellSide);
    *columns = t / side + (t % side > (side - 1) / 2 ? 1 : 0);
    return extra + PatternPalette::CellSide * float(*columns);
}

}

PatternPalette::PatternPalette() = default;

PatternPalette* PatternPalette::shared()
{
    // The reference is set only once the nib has loaded, so a failed load is tried again at the
    // next call. It is set before the grid is filled, so after an exception from loadMatrix later
    // calls return this same palette and do not raise again.
    static auto* kept = new Ref<PatternPalette>();
    if (*kept)
        return kept->get();
    Pattern::patternHash();
    Ref<PatternPalette> made = makeRef<PatternPalette>();
    if (!made->loadNib())
        return nullptr;
    *kept = made;
    made->window()->setTitle(text("Loading Patterns..."));
    try {
        made->loadMatrix();
    } catch (const Exception& e) {
        // The window gets its final title and comes to the front on the failing path too, before
        // the exception goes on to the caller.
        made->doWindowStuff();
        qWarning("loadMatrix in PatternPalette failed:%s", qPrintable(e.reason()));
        throw;
    }
    made->doWindowStuff();
    return made.get();
}

bool PatternPalette::loadNib()
{
    // Fails when the base nib does not load or when its matrix is not a PatternMatrix; the grid
    // code below relies on that cast having succeeded.
    numberColumns_ = DefaultColumns;
    if (!DragPalette::loadNib() || !patternMatrix())
        return false;
    PatternMatrix* grid = patternMatrix();
    grid->setCellSize(NSMakeSize(CellSide, CellSide));
    grid->setIntercellSpacing(NSMakeSize(0, 0));
    grid->renewRows(1, numberColumns_);
    fitMatrix();
    if (scrollView_)
        scrollView_->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
    window_->setDelegate(this);
    window_->setFrameAutosaveName(FrameName);
    // Without a saved frame, windowDidResize also stores the present one under FrameName. With
    // one, only the grid is renewed, and only if the column count has changed.
    if (!window_->setFrameUsingName(FrameName))
        windowDidResize(window_.get());
    else
        resizeMatrix(false);
    return true;
}

void PatternPalette::doWindowStuff()
{
    window_->setTitle(text("Patterns"));
    window_->makeKeyAndOrderFront();
}

void PatternPalette::orderFrontPalette()
{
    if (window_)
        window_->makeKeyAndOrderFront();
}

PatternMatrix* PatternPalette::patternMatrix() const { return dynamic_cast<PatternMatrix*>(matrix_.get()); }

int PatternPalette::patternCount() { return Pattern::patternCount(); }

// ---- The grid

void PatternPalette::loadMatrix()
{
    // With 10 columns, one row and 23 patterns, rows are added at positions 10 and 20, and
    // positions 23 to 29 are blanked. No row is ever taken away here, so resizeMatrix goes back to
    // one row before calling this.
    PatternMatrix* grid = patternMatrix();
    int position = 0;
    for (const Ref<Pattern>& pattern : Pattern::patternHash())
        addPatternToMatrixAt(pattern.get(), position++);
    for (const int cells = grid->numberOfRows() * grid->numberOfColumns(); position < cells; ++position)
        addPatternToMatrixAt(nullptr, position);
    fitMatrix();
}

// The cells fill the palette from its top, however few they are.
void PatternPalette::fitMatrix()
{
    PatternMatrix* grid = patternMatrix();
    grid->sizeToCells();
    if (!scrollView_)
        return;
    // The grid is stretched to at least the visible height, so the space below the last row still
    // belongs to the view that takes the drops.
    const NSSize cells = grid->frame().size;
    grid->setFrameSize(NSMakeSize(cells.width, std::max(cells.height, scrollView_->contentSize().height)));
    scrollView_->contentView()->documentFrameChanged();
    scrollView_->reflectScrolledClipView(scrollView_->contentView());
    scrollView_->setNeedsDisplay(true);
}

void PatternPalette::fillCell(Nifty2DMatrix::Cell* cell, Pattern* pattern, const QImage& image)
{
    // A null image means the swatch is drawn from the pattern; a given image is used as it is. For
    // a null pattern every field is reset, so nothing of the cell's former pattern stays behind.
    cell->title.clear();
    cell->representedObject = Ref<Object>(pattern);
    cell->enabled = pattern != nullptr;
    cell->image = pattern ? (image.isNull() ? PatternSwatch::image(*pattern) : image) : QImage();
}

void PatternPalette::addPatternToMatrixAt(Pattern* pattern, int position)
{
    // At most one row is added per call, so positions past the grid must come in ascending order,
    // as loadMatrix passes them.
    PatternMatrix* grid = patternMatrix();
    const int columns = std::max(1, grid->numberOfColumns());
    if (position >= grid->numberOfRows() * columns)
        grid->renewRowsKeepingCells(grid->numberOfRows() + 1, columns);
    fillCell(grid->cellAt(position / columns, position % columns), pattern, QImage());
}

void PatternPalette::addPatternToMatrix(const Ref<Pattern>& pattern, const QImage& image)
{
    // The pattern must be in the registry already, since the count includes it. With 10 columns,
    // two rows and a count of 21, a third row is added and the pattern goes to row 2, column 0;
    // columns 1 to 9 are blanked. The last row is taken as the right one, so the grid must hold no
    // spare rows.
    const int count = patternCount();
    PatternMatrix* grid = patternMatrix();
    if (count == 0 || !grid)
        return;
    window_->disableFlushWindow();
    const int columns = std::max(1, grid->numberOfColumns());
    if (count > grid->numberOfRows() * columns)
        grid->renewRowsKeepingCells(grid->numberOfRows() + 1, columns);
    const int row = grid->numberOfRows() - 1, column = (count - 1) % columns;
    fillCell(grid->cellAt(row, column), pattern.get(), image);
    for (int c = column + 1; c < columns; ++c)
        fillCell(grid->cellAt(row, c), nullptr, QImage());
    fitMatrix();
    window_->enableFlushWindow();
    grid->scrollRectToVisible(grid->cellFrameAt(row, column));
    showChanges();
}

void PatternPalette::resizeMatrix(bool forced)
{
    PatternMatrix* grid = patternMatrix();
    // Forcing is for a registry that has changed while the column count has not.
    if (!grid || (!forced && numberColumns_ == grid->numberOfColumns()))
        return;
    grid->renewRows(1, numberColumns_);
    loadMatrix();
    showChanges();
}

int PatternPalette::positionOf(const Pattern* pattern) const
{
    PatternMatrix* grid = patternMatrix();
    for (int r = 0; r < grid->numberOfRows(); ++r)
        for (int c = 0; c < grid->numberOfColumns(); ++c)
            if (PatternMatrix::patternOf(grid->cellAt(r, c)) == pattern)
                return grid->positionForRow(r, c);
    return -1;
}

void PatternPalette::showChanges()
{
    if (scrollView_)
        scrollView_->display();
    window_->flushWindow();
}

// ---- Registering with a name check

bool PatternPalette::addPattern(const Ref<Pattern>& pattern, const QImage& image)
{
    if (!pattern)
        return false;
    // A renamed pattern whose new name is taken too is asked about again, so no pattern is replaced
    // unasked while its old cell stays in the grid.
    while (Pattern::patternExists(pattern->patternName())) {
        // Update and Cancel leave the loop at once; Rename goes round again with the new name. The
        // name is set on the caller's own pattern, so it stays even if a later question is
        // cancelled.
        switch (askAboutTakenName(pattern->patternName())) {
        case NameAnswer::Cancel:
            return false;
        case NameAnswer::Update:
            return updatePattern(pattern, image);
        case NameAnswer::Rename: {
            const QString name = askForNewName(pattern->patternName());
            if (name.isNull())
                return false;
            pattern->setPatternName(name);
            if (MakePattern* editor = MakePattern::shared())
                editor->editPattern(pattern);
            break;
        }
        }
    }
    registerAndShow(pattern, image);
    return true;
}

PatternPalette::NameAnswer PatternPalette::askAboutTakenName(const QString& name) const
{
    const int answer = NSRunAlertPanel(text("Add A Pattern"), text("The pattern '%@' already exists.").replace(QLatin1String("%@"), name),
                                       text("Update"), text("Cancel"), text("Rename"));
    // Any answer other than the Update and Rename buttons counts as Cancel, so nothing is replaced
    // without a clear yes.
    if (answer == NSAlertDefaultReturn)
        return NameAnswer::Update;
    return answer == NSAlertOtherReturn ? NameAnswer::Rename : NameAnswer::Cancel;
}

QString PatternPalette::askForNewName(const QString& name) const
{
    GetStringValue* panel = GetStringValue::instance();
    const QString typed = panel ? panel->runModalForString(name) : QString();
    // An empty or unchanged name means no new name, and addPattern then gives up. The check is
    // repeated after sanitizing, which can turn a different entry back into the old name.
    if (typed.isEmpty() || typed == name)
        return {};
    // The name becomes a file name: it is made a safe one, as the editor's names are.
    const QString safe = MakePattern::sanitizedName(typed);
    return safe == name ? QString() : safe;
}

bool PatternPalette::updatePattern(const Ref<Pattern>& pattern, const QImage& image)
{
    // The old pattern is looked up before its name is removed, because its cell is found by the
    // object and not by the name. The new pattern then takes over that cell, and the other cells
    // stay where they are.
    const Ref<Pattern> old = Pattern::patternForName(pattern->patternName());
    Pattern::patternHash().remove(pattern->patternName());
    const int position = positionOf(old.get());
    pattern->setXUID(0);
    pattern->setInitialized(false);
    PatternRegistry::enter(pattern);
    if (position >= 0) {
        const int columns = patternMatrix()->numberOfColumns();
        fillCell(patternMatrix()->cellAt(position / columns, position % columns), pattern.get(), image);
        showChanges();
    } else {
        addPatternToMatrix(pattern, image);
    }
    redrawDocuments();
    return true;
}

void PatternPalette::registerAndShow(const Ref<Pattern>& pattern, const QImage& image)
{
    pattern->setXUID(0);
    pattern->setInitialized(false);
    PatternRegistry::enter(pattern);
    addPatternToMatrix(pattern, image);
}

// Graphics filled with a replaced pattern show the new one.
void PatternPalette::redrawDocuments()
{
    for (const Ref<DocumentVorlanDesign>& document : DocumentVorlanDesign::openDocuments())
        if (GraphicViewVorlanDesign* page = document->view()) {
            page->tellAllGraphicsToRedisplay();
            page->cleanUpDirt();
        }
    if (NSApp)
        NSApp->updateWindows();
}

bool PatternPalette::fillPasteboard(Pasteboard* pasteboard, Nifty2DMatrix::Cell* cell)
{
    Pattern* pattern = PatternMatrix::patternOf(cell);
    return pattern && Pattern::writePatternToPasteboard(*pattern, pasteboard);
}

// ---- The window

NSSize PatternPalette::windowWillResizeToSize(Window* window, NSSize proposed)
{
    // The extra is what the window needs around the cells. The column count is stored here, before
    // the window changes size, and windowDidResize acts on it afterwards. The height is not
    // snapped to whole rows, only kept from falling below its minimum.
    const NSSize windowSize = window->frame().size;
    const NSSize scrollSize = scrollView_ ? scrollView_->frame().size : windowSize;
    const float extraWidth = windowSize.width - scrollSize.width + 19;
    const float extraHeight = windowSize.height - scrollSize.height;
    NSSize size = proposed;
    size.width = snappedWidth(proposed.width, extraWidth, &numberColumns_);
    size.height = std::max(proposed.height, extraHeight + 33);
    return size;
}

void PatternPalette::windowDidResize(Window* window)
{
    resizeMatrix(false);
    if (window)
        window->saveFrameUsingName(FrameName);
}

void PatternPalette::windowDidMove(Window* window)
{
    if (window)
        window->saveFrameUsingName(FrameName);
}
