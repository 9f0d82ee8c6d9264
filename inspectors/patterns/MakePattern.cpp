/*
 * Runs the window in which a pattern's tile is drawn, named and previewed. Edits flow one way:
 * ok() reads the drawing, the name field and the sliders and builds a fresh Pattern for the
 * preview well, and saving and deleting work from the well, not from the drawing. Loading goes the
 * other way, with editPattern() filling the controls and the view and putting a copy into the
 * well. Set-up has a fixed order: the constructor names the outlets and actions, loadNib() fills
 * them and makes the window, and getStuff() then readies the sliders and shows it.
 */
#include "inspectors/patterns/MakePattern.h"
#include "app/panels/Info.h"
#include "app/tools/ToolBar.h"
#include "app/tools/ToolMatrix.h"
#include "canvas/scrolling/RulerView.h"
#include "canvas/scrolling/TiledScrollView.h"
#include "canvas/scrolling/ZoomScrollerAccessory.h"
#include "app/controls/SliderDualActing.h"
#include "effects/patterns/Pattern.h"
#include "effects/patterns/PatternFiles.h"
#include "effects/patterns/PatternLibrary.h"
#include "effects/patterns/PatternPaletteServices.h"
#include "inspectors/patterns/PatternView.h"
#include "inspectors/patterns/ShowPatternView.h"
#include "graphics/Graphic.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/controls/Button.h"
#include "platform/appkit/controls/TextField.h"
#include "platform/appkit/events/RunLoop.h"
#include "platform/appkit/interface/InterfaceLoader.h"
#include "platform/appkit/presenters/Presenter.h"
#include "platform/appkit/views/Matrix.h"
#include "platform/appkit/views/Window.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/SafeFileName.h"
#include "platform/foundation/StringTable.h"
#include "platform/appkit/menus/Menu.h"
#include <QFileInfo>
#include <cmath>

QUILLO_DEFINE_CLASS(MakePattern, DocumentVorlanDesign)

namespace {

// The reference is allocated once and never freed, so the editor is not torn down among the static
// destructors at exit, when objects it uses may already be gone.
Ref<MakePattern>& sharedEditor()
{
    static auto* kept = new Ref<MakePattern>();
    return *kept;
}

QString editorText(const char* english) { return PatternFiles::alertText(english); }

// The underscore is missing from the list without harm, since sanitizedName() would replace it
// with an underscore anyway. Letters outside ASCII are refused, which QChar::isLetter() would let
// through.
bool isNameCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '.';
}

constexpr unsigned EditorWindowStyle = NSTitledWindowMask | NSClosableWindowMask | NSMiniaturizableWindowMask;

}

MakePattern::MakePattern()
{
    addOutlet(QStringLiteral("nameField"), &nameField_);
    addOutlet(QStringLiteral("tilingTypeMatrix"), &tilingTypeMatrix_);
    addOutlet(QStringLiteral("xOffsetSlider"), &xOffsetSlider_);
    addOutlet(QStringLiteral("yOffsetSlider"), &yOffsetSlider_);
    addOutlet(QStringLiteral("showView"), &showView_);
    addOutlet(QStringLiteral("tools"), &tools_);
    addOutlet(QStringLiteral("showPatternSwitch"), &showPatternSwitch_);
    addOutlet(QStringLiteral("view"), &drawingArea_);
    registerActions();
}

// Binds the names that controls send to the methods here. Four names lead to ok(), because a
// changed step needs the same full rebuild as any other edit. Saving and deleting are bound apart
// from the table, as they return bool and do not fit its method type.
void MakePattern::registerActions()
{
    // The declared member type also picks the overload of nextUniqueName() that takes a sender,
    // which is the one that explains itself with an alert.
    const std::pair<const char*, void (MakePattern::*)(Object*)> actions[] = {
        {"ok", &MakePattern::ok},
        {"updatePattern", &MakePattern::ok},
        {"changeXStep", &MakePattern::ok},
        {"changeYStep", &MakePattern::ok},
        {"changePatternName", &MakePattern::changePatternName},
        {"changeTilingType", &MakePattern::changeTilingType},
        {"changeViewPattern", &MakePattern::changeViewPattern},
        {"nextUniqueName", &MakePattern::nextUniqueName},
        {"newPattern", &MakePattern::newPattern},
        {"endEditing", &MakePattern::endEditing},
    };
    for (const auto& [name, method] : actions)
        addAction(QLatin1String(name), [this, method = method](Object* sender) { (this->*method)(sender); });
    addAction(QStringLiteral("savePattern"), [this](Object* sender) { savePattern(sender); });
    addAction(QStringLiteral("deletePattern"), [this](Object* sender) { deletePattern(sender); });
}

MakePattern* MakePattern::existing() { return sharedEditor().get(); }

MakePattern* MakePattern::shared()
{
    Ref<MakePattern>& kept = sharedEditor();
    if (kept) {
        if (kept->window_)
            kept->window_->makeKeyAndOrderFront();
        return kept.get();
    }
    // A failed load stores null, so the next call tries to make the editor again.
    kept = makeEditor();
    return kept.get();
}

Ref<MakePattern> MakePattern::makeEditor()
{
    Ref<MakePattern> made = allocDocument<MakePattern>();
    if (!made->loadNib())
        return nullptr;
    made->getStuff();
    return made;
}

Ref<Object> MakePattern::openPatternFile(const QString& path)
{
    Ref<Object> opened = PatternLibrary::openPatternFile(path);
    if (Ref<Pattern> pattern = refCast<Pattern>(opened))
        if (MakePattern* editor = shared()) {
            editor->editPattern(pattern);
            editor->orderFront();
        }
    // The library's object is returned even when the editor could not be made, so the result tells
    // whether the file was taken, not whether it is being edited.
    return opened;
}

// ---- Set-up

bool MakePattern::loadNib()
{
    QString error;
    Ref<View> content = InterfaceLoader::loadFile(InterfaceLoader::pathFor(QStringLiteral("MakePattern")), this, this, &error);
    // The drawing area has to be a PatternView, because patternView() later casts view_ down
    // without a check. The tool matrix, the tiling matrix and the pattern switch may be absent,
    // and their users test for that.
    auto* view = dynamic_cast<PatternView*>(drawingArea_.get());
    if (!content || !view || !showView_ || !nameField_ || !xOffsetSlider_ || !yOffsetSlider_) {
        qWarning("The pattern editor's interface does not load: %s", qPrintable(error));
        return false;
    }
    const NSSize size = content->frame().size;
    window_ = makeRef<Window>(NSMakeRect(60, 60, size.width, size.height), EditorWindowStyle);
    if (NSApp && NSApp->mainMenu())
        window_->setMenu(Ref<Menu>(NSApp->mainMenu()));
    window_->setTitle(localized(QStringLiteral("vorlanLib"), QStringLiteral("Pattern Editor")));
    // Moving a view changes the list it came from, so the loop walks a copy, which also keeps each
    // view alive between its two parents.
    for (Ref<View> sub : std::vector<Ref<View>>(content->subviews())) {
        sub->removeFromSuperview();
        window_->contentView()->addSubview(sub);
    }
    view_ = Ref<GraphicViewVorlanDesign>(view);
    view->setController(this);
    view->updateBBox(PatternView::defaultBox(view->bounds().size));
    // Comes after the move into the window, since the scroll view is put into whatever superview
    // the drawing area has at that moment.
    wrapViewInScrollView();
    fillTools();
    nextUniqueName(false);
    view->cleanUpDirt(this);
    return true;
}

void MakePattern::wrapViewInScrollView()
{
    View* view = view_.get();
    View* superview = view->superview();
    const NSRect frame = view->frame();
    // The visible content is the drawing area's frame times EditorZoom: a 60 by 60 view gets 240
    // by 240, so the whole area fits at the opening zoom. The frame size then adds room for the
    // scrollers and the border.
    const NSSize shown = NSMakeSize(frame.size.width * EditorZoom, frame.size.height * EditorZoom);
    Ref<TiledScrollView> scroll = makeRef<TiledScrollView>(
        NSMakeRect(frame.origin.x, frame.origin.y, 0, 0));
    scroll->setFrameSize(ScrollView::frameSizeForContentSize(shown, true, true, NSBezelBorder));
    scroll->setRulerClass(&RulerView::staticClass());
    scroll->setRulerOrigin(TiledScrollView::VerticalRulerFlipped);
    scroll->setRulerWidths(RulerView::width(), RulerView::width());
    scroll->setBorderType(NSBezelBorder);
    scroll->addZoomAccessoryOfClass(&ZoomScrollerAccessory::staticClass());
    scroll->setHasHorizontalScroller(true);
    scroll->setHasVerticalScroller(true);
    Ref<View> keep(view);
    view->removeFromSuperview();
    {
        // The opening zoom is part of set-up, not a change by the person, so it is made while
        // change recording is off. The scope ends right after it, and later changes are recorded
        // as usual.
        ChangeManager::DisabledScope noUndo(this);
        view_->setZoom(EditorZoom);
    }
    scroll->synchPopupToZoom(EditorZoom);
    scroll->setDocumentView(keep);
    if (superview)
        superview->addSubview(scroll);
    scroll->tile();
    scrollView_ = scroll;
}

void MakePattern::fillTools()
{
    if (!tools_)
        return;
    NSSize cellSize;
    const std::vector<ToolCell> cells = ToolBar::interfaceCells(&cellSize);
    const NSSize area = tools_->frame().size;
    // Two rows share the height in whole points, so an area 45 high gives cells of 22; the lower
    // limit of 1 keeps a very flat area from giving cells of no size.
    const float side = std::max(1.0f, std::floor(area.height / 2));
    // Rounds up, so that an odd count still fits in two rows: 9 cells give 5 columns, cell 4 lands
    // in row 0, column 4, and cell 5 starts row 1.
    const int columns = int((cells.size() + 1) / 2);
    tools_->setCellSize(NSMakeSize(side, side));
    tools_->renewRows(2, columns);
    for (size_t i = 0; i < cells.size(); ++i)
        *tools_->cellAt(int(i) / columns, int(i) % columns) = cells[i];
    tools_->sizeToCells();
    tools_->setAction([this](ToolMatrix* sender) { setCurrentGraphic(sender); });
    tools_->selectCellAt(0, 0);
}

// The action must be a name bound in registerActions(). Both sliders share the range from -20 to
// 50 and start at 24.
void MakePattern::setUpSlider(SliderDualActing* slider, const QString& action)
{
    slider->finalInit();
    slider->setUpTarget(this, action);
    slider->setAltStep(1, true, DefaultStep);
    slider->setMax(StepMaximum, true, StepMinimum, true);
    slider->setFloatValue(DefaultStep);
}

// Needs a successful loadNib(), since the window and both sliders are used without a test.
void MakePattern::getStuff()
{
    if (scrollView_)
        scrollView_->display();
    // Set before the window is shown at the end, so that the first windowDidBecomeKey() already
    // arrives here.
    window_->setDelegate(this);
    setUpSlider(yOffsetSlider_.get(), QStringLiteral("changeYStep"));
    setUpSlider(xOffsetSlider_.get(), QStringLiteral("changeXStep"));
    if (tools_)
        tools_->selectCellAt(0, 0);
    if (tilingTypeMatrix_)
        tilingTypeMatrix_->selectCellWithTag(1);
    window_->makeKeyAndOrderFront();
}

PatternView* MakePattern::patternView() const { return static_cast<PatternView*>(view_.get()); }

// ---- The document's hooks

void MakePattern::close()
{
    if (window_)
        window_->orderOut();
}

// Commands that would treat the drawing as a document file are turned off, closing is enabled
// without asking the base class, and everything else is left to it.
bool MakePattern::validateMenuItem(MenuItem& item)
{
    static const QStringList disabled = {QStringLiteral("save"),    QStringLiteral("revertToSaved"), QStringLiteral("saveAs"),
                                         QStringLiteral("saveTo"),  QStringLiteral("saveLink"),      QStringLiteral("hideRuler")};
    if (disabled.contains(item.action)) {
        item.enabled = false;
        return false;
    }
    if (item.action == QLatin1String("close") || item.action == QLatin1String("performClose")) {
        item.enabled = true;
        return true;
    }
    return DocumentVorlanDesign::validateMenuItem(item);
}

// The base class does its own work first, and the window's edited mark is cleared after it. The
// order matters here and in the three change hooks below: clearing first would let the base class
// have the last word, against isEdited(), which is false at all times.
void MakePattern::dirty(Object* sender)
{
    DocumentVorlanDesign::dirty(sender);
    setWindowEdited(false);
}

void MakePattern::changeWasDone()
{
    DocumentVorlanDesign::changeWasDone();
    setWindowEdited(false);
}

void MakePattern::changeWasUndone()
{
    DocumentVorlanDesign::changeWasUndone();
    setWindowEdited(false);
}

void MakePattern::changeWasRedone()
{
    DocumentVorlanDesign::changeWasRedone();
    setWindowEdited(false);
}

void MakePattern::windowDidBecomeKey(Window* window)
{
    DocumentVorlanDesign::windowDidBecomeKey(window);
    // The inspector follows the editor's drawing; the editor's own rebuild waits for an edit.
    if (view_)
        view_->GraphicView::updateInspector();
}

// ---- The preview

void MakePattern::ok(Object*)
{
    // Ends typing first, so that currentName() below reads the finished text.
    endEditing();
    PatternView* view = patternView();
    if (!view || !showView_)
        return;
    float box[4];
    bbox(box);
    const float xStep = stepFromValue(xOffsetSlider_->floatValue());
    const float yStep = stepFromValue(yOffsetSlider_->floatValue());
    // The well gets a new pattern with copied graphics each time, so later drawing shows there
    // only after another rebuild. Whatever was set on the former pattern, such as its tiling type,
    // goes with it.
    showView_->setPattern(makeRef<Pattern>(currentName(), box, 1, xStep, yStep, view->allGraphicsCopied()));
}

// Cancels the waiting call before scheduling another, so a burst of requests ends in one rebuild.
// It runs in the default mode only and therefore waits while a mouse-tracking loop is going.
void MakePattern::delayedOk(Object*)
{
    RunLoop::current().cancel(pendingOk_);
    pendingOk_ = RunLoop::current().performAfterDelay([this] { ok(); }, DelayedOkSeconds, {RunLoop::DefaultMode}, this);
}

float MakePattern::stepFromValue(float value)
{
    // Halves go up below zero too: 2.5 gives 3 and -2.5 gives -2, where std::round() would give
    // -3.
    return std::floor(value + 0.5f);
}

void MakePattern::changePatternName(Object*)
{
    endEditing();
    if (!currentName().isEmpty())
        ok();
}

// Alters the well's pattern in place instead of calling ok(), which would build a new one. A tag
// of zero or less leaves the type alone, but the well is redrawn either way.
void MakePattern::changeTilingType(Object*)
{
    if (showView_ && showView_->pattern() && tilingTypeMatrix_ && tilingTypeMatrix_->selectedTag() > 0)
        showView_->pattern()->setTilingType(tilingTypeMatrix_->selectedTag());
    if (showView_)
        showView_->display();
}

void MakePattern::changeViewPattern(Object*)
{
    if (patternView() && showPatternSwitch_)
        patternView()->setShowPattern(showPatternSwitch_->state() != 0);
}

// Takes typing away from whichever field has it, then gives the keyboard to the drawing area.
// Before the window exists there is nothing to end.
void MakePattern::endEditing(Object*)
{
    if (!window_)
        return;
    window_->endEditingFor(nullptr);
    if (view_)
        window_->makeFirstResponder(view_.get());
}

// ---- Names

QString MakePattern::sanitizedName(const QString& name)
{
    QString result = name.left(Pattern::MaxNameLength);
    // Replaces character for character, so the length set by the cut stays. The loop turns "9
    // lives" into "__lives": the 9 is a leading digit and the space is not allowed anywhere.
    for (qsizetype i = 0; i < result.size(); ++i) {
        const QChar c = result.at(i);
        if (!isNameCharacter(c) || (i == 0 && (c.isDigit() || c == QLatin1Char('.'))))
            result[i] = QLatin1Char('_');
    }
    return safeFileName(result, Pattern::MaxNameLength);
}

// Reading the name can rewrite the field: an empty one receives the default name, and a name that
// needed cleaning is replaced by its clean form. Field and pattern therefore agree after a
// rebuild, which savePattern() counts on when it compares them.
QString MakePattern::currentName()
{
    if (!nameField_)
        return UnnamedPattern;
    const QString typed = nameField_->stringValue();
    if (typed.isEmpty()) {
        nameField_->setStringValue(UnnamedPattern);
        return UnnamedPattern;
    }
    const QString name = sanitizedName(typed);
    if (name != typed)
        nameField_->setStringValue(name);
    return name;
}

QString MakePattern::getUniquePatternPath(const QString& login, QString* name)
{
    const QString folder = Pattern::getPatternDir();
    const QString base = sanitizedName(login.isEmpty() ? QStringLiteral("pattern") : login);
    // Leaves six characters for the underscore and the number. The last try, "_10000", needs
    // exactly six, so no candidate exceeds Pattern::MaxNameLength.
    const QString stem = base.left(Pattern::MaxNameLength - 6);
    for (int n = 1; n <= MaxUniqueNameTries; ++n) {
        const QString candidate = QStringLiteral("%1_%2").arg(stem).arg(n);
        // Without a pattern folder only the registered names are checked, and the path returned is
        // empty although a name was found.
        const QString path = folder.isEmpty() ? QString() : Pattern::fileInFolder(folder, candidate);
        const bool fileTaken = !path.isEmpty() && QFileInfo(path).isReadable();
        if (!fileTaken && !Pattern::patternExists(candidate)) {
            if (name)
                *name = candidate;
            return path;
        }
    }
    return {};
}

QString MakePattern::getUniquePatternPath(QString* name) const
{
    return getUniquePatternPath(Info::loginName(), name);
}

void MakePattern::nextUniqueName(bool alert)
{
    QString name;
    getUniquePatternPath(&name);
    // The name is tested rather than the returned path, which can be empty on success. It stays
    // empty only when every number up to the limit is taken.
    if (name.isEmpty())
        return;
    // The field already holds the next free name, so nothing changes; only a call that asks for
    // the alert says why.
    if (currentName() == name) {
        if (alert)
            NSRunAlertPanel(editorText("Next Pattern Name"),
                            editorText("This button looks for the next unique pattern name in your library. '%@' is the next unique name")
                                .replace(QLatin1String("%@"), name),
                            editorText("OK"));
        return;
    }
    if (nameField_)
        nameField_->setStringValue(name);
    changePatternName();
}

// ---- The tile box

void MakePattern::bbox(float box[4]) const
{
    const NSRect r = patternView() ? patternView()->bboxRect() : NSRect();
    box[0] = NSMinX(r);
    box[1] = NSMinY(r);
    box[2] = NSMaxX(r);
    box[3] = NSMaxY(r);
}

void MakePattern::setDefaultBbox(float box[4]) const
{
    const NSRect r = PatternView::defaultBox(patternView() ? patternView()->bounds().size : NSSize());
    box[0] = std::floor(NSMinX(r));
    box[1] = NSMinY(r);
    // The far corner is counted from the near one after rounding, so flooring x does not change
    // the tile's width.
    box[2] = box[0] + PatternView::DefaultTileSize;
    box[3] = box[1] + PatternView::DefaultTileSize;
}

void MakePattern::updateBBoxFormAndView(const float box[4])
{
    if (!patternView())
        return;
    // Turns two corners into origin and size: 10, 10, 34, 40 becomes a box at 10, 10 that is 24
    // wide and 30 high.
    patternView()->updateBBox(NSMakeRect(box[0], box[1], box[2] - box[0], box[3] - box[1]));
    patternView()->cleanUpDirt(this);
}

// ---- Patterns in and out

void MakePattern::newPattern(Object*)
{
    float box[4];
    setDefaultBbox(box);
    // Must run before the pattern is made, which takes its name from the field. It may rebuild the
    // preview from the old drawing on the way, but editPattern() then replaces that.
    nextUniqueName(false);
    editPattern(makeRef<Pattern>(currentName(), box, 1, DefaultStep, DefaultStep, QList<Ref<Graphic>>{}));
}

void MakePattern::editPattern(const Ref<Pattern>& pattern)
{
    if (!pattern)
        return;
    // The well needs a copy of its own, because changeTilingType() and deletePattern() alter the
    // well's pattern in place and must not reach the caller's. It is put there last, so it
    // replaces whatever loading the controls did to the preview.
    Ref<Pattern> copy = pattern->deepCopy();
    updateForPattern(*pattern);
    if (showView_)
        showView_->setPattern(copy);
}

void MakePattern::updateForPattern(const Pattern& pattern)
{
    if (nameField_)
        nameField_->setStringValue(pattern.patternName());
    if (xOffsetSlider_)
        xOffsetSlider_->setFloatValue(pattern.xStep());
    if (yOffsetSlider_)
        yOffsetSlider_->setFloatValue(pattern.yStep());
    updateBBoxFormAndView(pattern.bbox());
    PatternView* view = patternView();
    if (!view)
        return;
    view->setGraphics(pattern.graphics());
    view->cleanUpDirt(this);
    if (window_)
        window_->makeFirstResponder(view);
    view->updateInspector();
}

// A graphic without a pattern, or with a name that finds none, leaves the editor's contents alone,
// but the editor still comes forward.
void MakePattern::editPatternInGraphic(Graphic* graphic)
{
    if (graphic && graphic->usePattern())
        if (Ref<Pattern> pattern = Pattern::patternForName(graphic->patternName()))
            editPattern(pattern);
    orderFront();
}

void MakePattern::orderFront(Object*)
{
    // The palette goes first, so that the editor's window ends up in front of it and takes the
    // keyboard.
    PatternPaletteServices::shared().orderFrontPalette();
    if (window_) {
        window_->makeKeyAndOrderFront();
        if (view_)
            window_->makeFirstResponder(view_.get());
    }
    if (view_)
        view_->updateInspector();
}

bool MakePattern::savePattern(Object*)
{
    Pattern* shown = showView_ ? showView_->pattern() : nullptr;
    // A name typed but not yet taken over differs from the well's, so the preview is rebuilt under
    // it. When the names agree, the well is saved as it stands, with any tiling type chosen since
    // the last rebuild.
    if (nameField_ && !nameField_->stringValue().isEmpty() && (!shown || nameField_->stringValue() != shown->patternName()))
        changePatternName();
    // Fetched again, because a rebuild puts a new pattern into the well and the earlier pointer
    // may no longer be valid.
    shown = showView_ ? showView_->pattern() : nullptr;
    if (!nameField_ || nameField_->stringValue().isEmpty() || !shown) {
        NSRunAlertPanel(editorText("Save Pattern"), editorText("Please name the pattern first."), editorText("OK"));
        return false;
    }
    // Only what reads back from its own file form joins the library.
    Ref<Pattern> copy;
    try {
        copy = Pattern::readPatternFromData(Pattern::dataForPattern(*shown));
    } catch (const Exception& e) {
        qWarning("PATTERN: %s does not read back: %s", qPrintable(shown->patternName()), qPrintable(e.reason()));
    }
    // A thrown exception and an empty result both leave the copy null and end in the same alert.
    if (!copy) {
        NSRunAlertPanel(editorText("Save Pattern"), editorText("The pattern could not be saved."), editorText("OK"));
        return false;
    }
    return PatternPaletteServices::shared().addPattern(copy, QImage());
}

bool MakePattern::deletePattern(Object*)
{
    endEditing();
    Pattern* shown = showView_ ? showView_->pattern() : nullptr;
    // Only a registered name leads to the question; a preview that was never saved has nothing to
    // delete.
    if (!shown || shown->patternName().isEmpty() || !Pattern::patternExists(shown->patternName()))
        return false;
    const int answer = NSRunAlertPanel(editorText("Delete Pattern"),
                                       editorText("Really delete pattern '%s'?. This operation cannot be undone.")
                                           .replace(QLatin1String("%s"), shown->patternName()),
                                       editorText("OK"), editorText("Cancel"));
    if (answer != NSAlertDefaultReturn)
        return false;
    // The well's pattern was built here, so its file is looked for in the user's folder.
    shown->setWhereStored(Pattern::UserFolder);
    if (!Pattern::removePattern(Ref<Pattern>(shown)))
        return false;
    showView_->forgetPattern();
    // The editor starts over with an empty tile. The search for a name begins at 1 again, so it
    // can offer the one just deleted.
    newPattern();
    return true;
}

// ---- Tools

void MakePattern::setCurrentGraphic(ToolMatrix* sender)
{
    endEditing();
    // Without a sender the choice goes back to the first cell, with no drawing class.
    if (!sender) {
        if (tools_)
            tools_->selectCellAt(0, 0);
        currentGraphic_ = nullptr;
    } else if (const ToolCell* cell = sender->selectedCell()) {
        currentGraphic_ = ToolBar::drawingClassForCell(cell);
        // A cell without a drawing class ends in that same state, so the selected cell and
        // currentGraphic_ do not disagree.
        if (!currentGraphic_)
            sender->selectCellAt(0, 0);
    }
    resetCursor();
}
