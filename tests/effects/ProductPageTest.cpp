/*
 * Places graphics on a GraphicViewGravix inside a Window and checks how the page validates menu
 * actions, tracks layers, removes stray graphics, converts text, scales oversize graphics, opens
 * links and moves the selection. The fixture makes a fake document the window's delegate and
 * installs a scripted presenter that answers alerts. A test places graphics, sets the selection,
 * queues an answer if an alert is expected, and then calls the page. Results are read from the
 * page, from the document's edit counter and recorded requests, and from the presenter's list of
 * questions.
 */
#include "tests/support/EffectShapeSupport.h"
#include "canvas/page/GraphicViewGravix.h"
#include "canvas/page/ProductPageHost.h"
#include "canvas/undo/ChangeManager.h"
#include "effects/text/GXGraphic.h"
#include "graphics/groups/Group.h"
#include "graphics/HTMLRecord.h"
#include "graphics/shapes/Line.h"
#include "graphics/shapes/Rectangle.h"
#include "graphics/text/TextGraphic.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/menus/MenuItem.h"
#include "platform/appkit/presenters/ScriptedPresenter.h"
#include "platform/appkit/views/Window.h"
#include "platform/appkit/views/WindowDelegate.h"
#include "platform/appkit/Workspace.h"
#include <QApplication>
#include <functional>

namespace {

// The document a product page's window leads to: it counts the edits outside the undo list and
// remembers what the page asked of it.
class FakeDocument : public Responder, public WindowDelegate, public ProductPageHost {
public:
    // Counting "dirty" separately from the change manager lets a test show that the page reported
    // an edit while the undo list stayed the same.
    FakeDocument() { addAction(QStringLiteral("dirty"), [this](Object*) { ++edits; }); }
    void setSelectedGraphicName(const QString& name) override { selectedName = name; }
    void showPageNumber(int n) override { shownNumber = n; }
    GraphicViewGravix* shownPage() const override { return page; }
    void fitWindowToPage(GraphicViewGravix*) override {}

    int edits = 0;
    QString selectedName;
    int shownNumber = 0;
    GraphicViewGravix* page = nullptr;
};

// Reuses a QApplication that already exists and otherwise makes one on the first call. The static
// result gives later calls the same object, since Qt allows one application object per process. It
// is not deleted here.
QApplication* widgetApplication()
{
    static QApplication* app = [] {
        // QApplication keeps references to argc and argv for its whole life, so these are static
        // rather than locals that would vanish when the lambda returns.
        static int argc = 1;
        static char name[] = "test_effects";
        static char* argv[] = {name, nullptr};
        auto existing = qobject_cast<QApplication*>(QCoreApplication::instance());
        return existing ? existing : new QApplication(argc, argv);
    }();
    return app;
}

class ProductPageTest : public EffectShapeTest {
protected:
    void SetUp() override
    {
        // Qt requires the application object before any widget is built, so this comes ahead of
        // the view and the window.
        widgetApplication();
        page = makeRef<GraphicViewGravix>(NSMakeRect(0, 0, 600, 800));
        window = makeRef<Window>(NSMakeRect(0, 0, 600, 800));
        window->setContentView(page);
        window->setDelegate(&document);
        document.page = page.get();
        // Puts the change manager directly after the page in the responder chain.
        page->setNextResponder(manager.get());
        Presenter::setCurrent(&presenter);
    }
    // The presenter and the document are fixture members, destroyed before the window because they
    // are declared after it. Both registered pointers are cleared here, while their targets still
    // exist.
    void TearDown() override
    {
        Presenter::setCurrent(nullptr);
        window->setDelegate(nullptr);
        manager->reset();
    }

    // The graphic is deselected before it goes in, so placing it does not decide the selection;
    // selectOnly() does that. The returned Ref lets a test ask about the graphic even after the
    // page has dropped it.
    template <class T>
    Ref<T> place(NSRect rect, int layer = 0)
    {
        Ref<T> graphic = Graphic::make<T>();
        graphic->setBounds(rect);
        graphic->setLayerNumber(layer);
        graphic->deselect();
        page->insertGraphic(graphic.get());
        return graphic;
    }
    // Follows the same steps as place() for an effect graphic. Copy Effects and Unscale need this
    // kind, since a plain Rectangle does not enable them.
    Ref<EffectBox> placeBox(NSRect rect, int layer = 0)
    {
        Ref<EffectBox> g = box(rect);
        g->setLayerNumber(layer);
        g->deselect();
        page->insertGraphic(g.get());
        return g;
    }
    // Takes a point instead of a rectangle because the size follows from the text. Font and string
    // are therefore set before the draw rectangle is worked out, and the move comes after it.
    Ref<GXGraphic> placeTextEffect(const QString& string, NSPoint at, float size = 24)
    {
        Ref<GXGraphic> g = Graphic::make<GXGraphic>();
        g->setFont(Font::fontWithName(QStringLiteral("Helvetica"), size));
        g->setStringValue(string);
        g->getDrawRectFromScratch();
        g->moveTo(at);
        g->deselect();
        page->insertGraphic(g.get());
        return g;
    }
    // Selects the graphics directly instead of through the page, then calls getSelection() so that
    // the page gathers its selection list again. An empty list leaves nothing selected.
    void selectOnly(const QList<Graphic*>& graphics)
    {
        page->deselectAll(nullptr);
        for (Graphic* graphic : graphics)
            graphic->select();
        page->getSelection();
    }
    // Only the action name varies between calls; the title is the same for every item.
    bool enabled(const char* action)
    {
        Ref<MenuItem> item = makeRef<MenuItem>(QStringLiteral("item"), QLatin1String(action));
        return page->validateMenuItem(item.get());
    }

    Ref<ChangeManager> manager = makeRef<ChangeManager>();
    Ref<GraphicViewGravix> page;
    Ref<Window> window;
    FakeDocument document;
    ScriptedPresenter presenter;
};

// One page serves all the rows, and the current layer carries over from one row to the next, so
// the order of the layer rows matters.
TEST_F(ProductPageTest, MenuValidationAndCurrentLayerRules)
{
    const int layer1 = page->addLayer(QStringLiteral("Layer"), {});
    const int layer2 = page->addLayer(QStringLiteral("Layer"), {});
    Ref<EffectBox> onLayer1 = placeBox(NSMakeRect(10, 10, 50, 50), layer1);
    Ref<EffectBox> alsoOnLayer1 = placeBox(NSMakeRect(100, 10, 50, 50), layer1);
    Ref<EffectBox> scaled = placeBox(NSMakeRect(200, 10, 50, 50), layer2);
    // Scaling one axis is enough for Unscale to be offered.
    scaled->changeXscaleAndYscale(2, 1);
    Ref<Rectangle> plain = place<Rectangle>(NSMakeRect(300, 10, 50, 50), layer2);
    Ref<GXGraphic> textEffect = placeTextEffect(QStringLiteral("Hi"), NSMakePoint(10, 300));

    struct Case {
        const char* what;
        QList<Graphic*> selection;
        // Held as a function so that it runs after the row's selection is in place, not while the
        // table is built. Returning int lets yes/no answers and layer numbers share one column.
        std::function<int()> rule;
        int expected;
    };
    const auto action = [this](const char* name) { return [this, name] { return int(enabled(name)); }; };
    const auto layerNow = [this] { return page->getLastLayerSelected(); };
    // In the layer rows, selecting two boxes on layer1 makes it current, and it survives an empty
    // selection. A mixed selection answers -2 without replacing it, and the absent layer 9 is
    // refused. Setting layer2 then succeeds, and the last row's mixed selection resets the current
    // layer to 0.
    const Case cases[] = {
        {"Copy Effects without a selection", {}, action("copyEffects"), 0},
        {"Copy Effects of one effect graphic", {onLayer1.get()}, action("copyEffects"), 1},
        {"Copy Effects of a plain graphic", {plain.get()}, action("copyEffects"), 0},
        {"Copy Effects of two graphics", {onLayer1.get(), alsoOnLayer1.get()}, action("copyEffects"), 0},
        {"Unscale of unscaled graphics", {onLayer1.get(), plain.get()}, action("unscaleObjects"), 0},
        {"Unscale with a scaled effect graphic", {onLayer1.get(), scaled.get()}, action("unscaleObjects"), 1},
        {"Make Outline of a text effect", {textEffect.get()}, action("makeOutline"), 1},
        {"Make Outline of a box", {onLayer1.get()}, action("makeOutline"), 0},
        {"Convert Text Type is always there", {}, action("convertTextType"), 1},
        {"one layer selected answers it", {onLayer1.get(), alsoOnLayer1.get()}, layerNow, layer1},
        {"... and keeps it as the current layer", {}, layerNow, layer1},
        {"two layers selected answer -2", {onLayer1.get(), scaled.get()}, layerNow, -2},
        {"... and leave the current layer", {}, [this] { return page->lastLayerSelected(); }, layer1},
        {"a layer the page lacks is not kept", {},
         [this] { page->setLastLayerSelected(9); return page->lastLayerSelected(); }, layer1},
        {"a layer the page has is kept", {},
         [this, layer2] { page->setLastLayerSelected(layer2); return page->lastLayerSelected(); }, layer2},
        {"a pasted graphic on a missing layer goes to 0", {},
         [this] { Ref<Rectangle> r = Graphic::make<Rectangle>(); r->setLayerNumber(7);
                  // Layer 7 is not on the page, so the paste is accepted and the graphic's layer
                  // becomes 0. A refused paste would give -1, which keeps it distinct from layer
                  // 0.
                  return page->allowPasteOf(r.get()) ? r->layerNumber() : -1; }, 0},
        {"a pasted graphic on a present layer stays", {},
         [this, layer2] { Ref<Rectangle> r = Graphic::make<Rectangle>(); r->setLayerNumber(layer2);
                          return page->allowPasteOf(r.get()) ? r->layerNumber() : -1; }, layer2},
        {"the current layer from scratch of a mixed selection is 0",
         {onLayer1.get(), scaled.get()}, [this] { page->getLastLayerSelectedFromScratch(); return page->lastLayerSelected(); }, 0},
    };
    for (const Case& c : cases) {
        selectOnly(c.selection);
        EXPECT_EQ(c.rule(), c.expected) << c.what;
    }
}

// updateInspector() hands the name to the host. One graphic gives its own graphicName(), two
// effect boxes give the title they share, and a box with a plain rectangle gives the fixed text
// for mixed kinds.
TEST_F(ProductPageTest, TheZoomAccessoryNamesTheSelection)
{
    Ref<EffectBox> a = placeBox(NSMakeRect(10, 10, 50, 50));
    Ref<EffectBox> b = placeBox(NSMakeRect(100, 10, 50, 50));
    Ref<Rectangle> plain = place<Rectangle>(NSMakeRect(300, 10, 50, 50));
    const struct {
        QList<Graphic*> selection;
        QString name;
    } cases[] = {
        {{}, QStringLiteral("Nothing Selected")},
        {{a.get()}, a->graphicName()},
        {{a.get(), b.get()}, a->title()},
        {{a.get(), plain.get()}, QStringLiteral("Multiple Selection")},
    };
    for (const auto& c : cases) {
        selectOnly(c.selection);
        page->updateInspector();
        EXPECT_EQ(document.selectedName, c.name);
    }
}

// Position is judged against the 600 by 800 page. A box from x -80 with width 50 ends at -30, so
// it is outside; from -40 it ends at 10 and reaches in. The kind matters too: 50 by 0 is stray as
// a rectangle but not as a line, while a one-point dot is stray as either.
TEST_F(ProductPageTest, StrayGraphicsAreTinyOrOffThePage)
{
    const struct {
        const char* what;
        NSRect bounds;
        bool line;
        bool stray;
    } cases[] = {
        {"a box on the page", NSMakeRect(10, 10, 50, 50), false, false},
        {"a one-point dot", NSMakeRect(10, 10, 1, 1), false, true},
        {"a one-point dot of a line", NSMakeRect(10, 10, 1, 0), true, true},
        {"a rectangle without height", NSMakeRect(10, 10, 50, 0), false, true},
        {"a horizontal hairline", NSMakeRect(10, 10, 50, 0), true, false},
        {"a vertical line on the page's left edge", NSMakeRect(0, 10, 0, 50), true, false},
        {"a box wholly left of the page", NSMakeRect(-80, 10, 50, 50), false, true},
        {"a box wholly above the page", NSMakeRect(10, 900, 50, 50), false, true},
        {"a box reaching into the page", NSMakeRect(-40, -40, 50, 50), false, false},
    };
    for (const auto& c : cases) {
        // The two make calls return different Ref types, so each is converted to Ref<Graphic> to
        // give the conditional a single type. The graphics are not inserted, as isGremlin() takes
        // the graphic itself.
        Ref<Graphic> graphic = c.line ? Ref<Graphic>(Graphic::make<Line>()) : Ref<Graphic>(Graphic::make<Rectangle>());
        graphic->setBounds(c.bounds);
        EXPECT_EQ(page->isGremlin(graphic.get()), c.stray) << c.what;
    }
}

// The expected count of 4 is the single dot, the group and its two members. The kept box is
// selected along with the dot to show that removal trims the selection instead of clearing it.
TEST_F(ProductPageTest, RemovingStrayGraphicsCountsAGroupAndItsMembersAndLeavesTheUndoList)
{
    Ref<EffectBox> kept = placeBox(NSMakeRect(10, 10, 50, 50));
    Ref<Rectangle> dot = place<Rectangle>(NSMakeRect(100, 100, 1, 1));
    Ref<Rectangle> first = Graphic::make<Rectangle>(), second = Graphic::make<Rectangle>();
    first->setBounds(NSMakeRect(200, 200, 1, 1));
    second->setBounds(NSMakeRect(210, 200, 1, 1));
    Ref<Group> group = Graphic::make<Group>();
    // The group's frame spans both dots: 210 + 1 - 200 gives the width of 11.
    group->initList({first, second}, NSMakeRect(200, 200, 11, 1));
    page->insertGraphic(group.get());
    selectOnly({dot.get(), kept.get()});
    // Read after the setup, so a difference later could come only from the removal.
    const int doneBefore = manager->numberOfDoneChanges();

    // The answer is queued first because the alert is put up during the call.
    presenter.answerAlert(NSAlertDefaultReturn);
    page->removeGremlins(nullptr);
    ASSERT_EQ(presenter.questions().size(), 1u);
    EXPECT_EQ(presenter.questions()[0].title, QStringLiteral("Stray Graphics Removed"));
    EXPECT_EQ(presenter.questions()[0].message, QStringLiteral("4 stray graphics were removed"));
    EXPECT_EQ(page->glist(), GraphicView::GraphicList{kept});
    EXPECT_EQ(page->slist(), GraphicView::GraphicList{kept}) << "the removed dot leaves the selection";
    EXPECT_EQ(document.edits, 1);
    EXPECT_EQ(manager->numberOfDoneChanges(), doneBefore);

    // The presenter keeps earlier questions, so the second run's alert is at index 1. A run that
    // removes nothing still reports, but adds no edit.
    presenter.answerAlert(NSAlertDefaultReturn);
    page->removeGremlins(nullptr);
    EXPECT_EQ(presenter.questions()[1].title, QStringLiteral("Stray Graphics"));
    EXPECT_EQ(presenter.questions()[1].message, QStringLiteral("No stray graphics were removed"));
    EXPECT_EQ(document.edits, 1) << "nothing changed";
}

TEST_F(ProductPageTest, ConvertingTextTypesKeepsTheTextWhereItStood)
{
    Ref<GXGraphic> effect = placeTextEffect(QStringLiteral("Hello"), NSMakePoint(50, 400));
    // Copied before the conversion takes the effect off the page. The new text keeps this box's
    // left and top edges: (y - 15) + (height + 15) is y + height again.
    const NSRect effectBox = effect->bounds();
    Ref<Rectangle> other = place<Rectangle>(NSMakeRect(300, 10, 50, 50));
    selectOnly({effect.get(), other.get()});
    const int doneBefore = manager->numberOfDoneChanges();

    page->convertTextType(nullptr);
    TextGraphic* text = nullptr;
    // The class of the converted graphic is what shows the change, so the selection is searched
    // for a TextGraphic. The size check further down then rules out other selected graphics.
    for (const Ref<Graphic>& selected : page->selectedGraphics())
        if (auto* t = dynamic_cast<TextGraphic*>(selected.get()))
            text = t;
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(page->selectedGraphics().size(), 1) << "the new text alone is selected";
    // The effect has left the page, so index 1 for the rectangle means that the new text took
    // index 0.
    EXPECT_EQ(page->indexOfGraphic(other.get()), 1) << "the rectangle stays";
    EXPECT_EQ(text->stringValue(), QStringLiteral("Hello"));
    EXPECT_EQ(text->font()->pointSize(), 24);
    // ceil(0.6 x 24) = 15 points wider and deeper, downwards.
    EXPECT_EQ(text->bounds(), NSMakeRect(effectBox.origin.x, effectBox.origin.y - 15, effectBox.size.width + 15,
                                         effectBox.size.height + 15));
    EXPECT_EQ(page->indexOfGraphic(effect.get()), -1);

    selectOnly({text});
    // Copied beforehand because text is a plain pointer, and nothing in this test keeps that
    // graphic alive once the second conversion removes it.
    const NSRect textBox = text->bounds();
    page->convertTextType(nullptr);
    auto* back = dynamic_cast<GXGraphic*>(page->selectedGraphic());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->stringValue(), QStringLiteral("Hello"));
    // Moves go to whole points.
    EXPECT_NEAR(NSMinX(back->bounds()), NSMinX(textBox), 1);
    EXPECT_NEAR(NSMaxY(back->bounds()), NSMaxY(textBox), 1);
    // Each conversion reports one edit, and neither adds to the undo list.
    EXPECT_EQ(document.edits, 2);
    EXPECT_EQ(manager->numberOfDoneChanges(), doneBefore);
}

// The graphic is 1200 wide on a page 600 wide, so fitting it halves both sides to 600 by 300.
// Setting 2 fits it and 1 leaves it alone, both without asking. Setting 0 asks: the default answer
// fits, the alternate keeps the size, and the third refuses the graphic and leaves its size
// unchanged.
TEST_F(ProductPageTest, TheScaleImagesSettingDecidesAboutOversizeGraphics)
{
    const struct {
        const char* setting;
        int answer;  // the alert's answer when it is asked, else -2
        bool placed;
        NSSize size;
    } cases[] = {
        {"2", -2, true, NSMakeSize(600, 300)},
        {"1", -2, true, NSMakeSize(1200, 600)},
        {"0", NSAlertDefaultReturn, true, NSMakeSize(600, 300)},
        {"0", NSAlertAlternateReturn, true, NSMakeSize(1200, 600)},
        {"0", NSAlertOtherReturn, false, NSMakeSize(1200, 600)},
    };
    for (const auto& c : cases) {
        settings.set("ScaleImages", c.setting);
        // Clears the questions of the previous row, so the count below covers this row alone.
        presenter.reset();
        if (c.answer != -2)
            presenter.answerAlert(c.answer);
        Ref<Rectangle> big = Graphic::make<Rectangle>();
        big->setBounds(NSMakeRect(0, 0, 1200, 600));
        EXPECT_EQ(page->scaleGraphicAsNeeded(big.get()), c.placed) << c.setting;
        EXPECT_EQ(big->bounds().size, c.size) << c.setting << " " << c.answer;
        EXPECT_EQ(presenter.questions().size(), c.answer == -2 ? 0u : 1u);
    }
}

// openTheURL() returns true for every address here, including those it does not pass on, so only
// the recorded list tells which were opened.
TEST_F(ProductPageTest, OnlyWebAndMailAddressesGoToTheDesktop)
{
    QStringList opened;
    Workspace::setURLOpener([&opened](const QUrl& url) { opened << url.toString(); return true; });
    for (const char* address : {"http://example.org/a", "https://example.org", "ftp://example.org/f", "mailto:a@example.org",
                                "file:///etc/passwd", "javascript:alert(1)", "/usr/bin/xterm", ""})
        EXPECT_TRUE(page->openTheURL(QLatin1String(address)));
    // The opener holds a reference to the local list, so it is taken out before that list goes
    // away.
    Workspace::setURLOpener({});
    EXPECT_EQ(opened, (QStringList{"http://example.org/a", "https://example.org", "ftp://example.org/f", "mailto:a@example.org"}));
}

// Another box is selected first, so finding the anchor has to change the selection. The fake host
// returns this same page whatever number is requested, which keeps both searches here.
TEST_F(ProductPageTest, SeekingAnAnchorSelectsTheGraphicThatDefinesIt)
{
    Ref<EffectBox> target = placeBox(NSMakeRect(10, 10, 50, 50));
    Ref<HTMLRecord> record = makeRef<HTMLRecord>();
    record->setSourceAnchor(QStringLiteral("here"));
    target->setHtmlRecord(record);
    Ref<EffectBox> other = placeBox(NSMakeRect(100, 10, 50, 50));
    selectOnly({other.get()});

    EXPECT_TRUE(page->seekPage(3, QStringLiteral("here")));
    EXPECT_EQ(document.shownNumber, 3);
    EXPECT_EQ(page->selectedGraphic(), target.get());
    EXPECT_TRUE(services.inspectorServices.calls.contains(QStringLiteral("loadHtmlInspector")));

    // An anchor that is not found still returns true, so the unchanged selection is what shows the
    // miss.
    EXPECT_TRUE(page->seekPage(2, QStringLiteral("nowhere")));
    EXPECT_EQ(page->selectedGraphic(), target.get()) << "an unknown anchor changes nothing";
}

TEST_F(ProductPageTest, StepingTheSelectionBeepsOnAnEmptyPageAndDeselectsAWholeOne)
{
    // The counter belongs to the application, not to this page, so the checks compare against its
    // starting value.
    const int beeps = Application::beepCount();
    page->selectNext(nullptr);
    EXPECT_EQ(Application::beepCount(), beeps + 1);
    Ref<EffectBox> a = placeBox(NSMakeRect(10, 10, 50, 50));
    selectOnly({a.get()});
    // The only graphic is selected, so there is nothing to step to: the selection empties, without
    // another beep.
    page->selectPrev(nullptr);
    EXPECT_TRUE(page->slist().isEmpty());
    EXPECT_EQ(Application::beepCount(), beeps + 1);

    // Otherwise the selection steps through the page, the box behind first.
    Ref<EffectBox> b = placeBox(NSMakeRect(100, 10, 50, 50));
    // The later box b lies in front of a, so stepping forward reaches a and stepping back returns
    // to b.
    selectOnly({b.get()});
    page->selectNext(nullptr);
    EXPECT_EQ(page->selectedGraphic(), a.get());
    page->selectPrev(nullptr);
    EXPECT_EQ(page->selectedGraphic(), b.get());
}

}
