/*
 * Checks how the panel picks an inspector from the selection, from the inspector already showing
 * and from direct commands. A test puts graphics on the page, selects them and reloads, which
 * hands the selection to the controller; it then compares the class name in the first bay, the
 * panel title or the button states. One controller lives through a whole test, so what was loaded
 * earlier affects the next choice, and tests empty the panel or load a known inspector before a
 * step that depends on it. The last test goes the other way, from the panel's settings into new
 * graphics.
 */
#include "InspectorPanelFixture.h"
#include "graphics/shapes/Rectangle.h"
#include "app/AppVorlanDesign.h"
#include "inspectors/GraphicInspector.h"
#include "inspectors/NullInspector.h"
#include "inspectors/effects/RotSliderView.h"
#include "inspectors/geometry/ScaleRotInspector.h"
#include "platform/appkit/Color.h"
#include "platform/appkit/controls/ColorWell.h"
#include "platform/appkit/controls/TextField.h"
#include "platform/appkit/views/Panel.h"
#include <functional>

namespace {

// One row: the inspector in the bay before (null for an empty panel), the graphic selected, and the
// inspector the panel then shows with its title.
struct ChoiceCase {
    const char* label;
    // The class name without its Inspector ending, which the loop adds before comparing.
    const char* before;
    // True makes the row's graphic a GXGraphic, false a plain MetaGraphic.
    bool textEffect;
    // Runs once the graphic is on the page and before it is selected.
    std::function<void(MetaGraphic&)> setUp;
    const char* expected;
    const char* title;
};

// Gives a row a known start, whatever effects a new graphic has switched on.
void effectsOff(MetaGraphic& g)
{
    using Setter = void (Graphic::*)(bool);
    // The list's element type fixes the bool signature, so the right overload is taken if a setter
    // has several.
    for (Setter setter : std::initializer_list<Setter>{&Graphic::changeUseOutline, &Graphic::changeUseFill, &Graphic::changeUseMultiple,
                        &Graphic::changeUseSkew, &Graphic::changeUseShadow})
        (g.*setter)(false);
}

TEST_F(InspectorPanelTest, ChoosesTheInspectorOfTheSelectedGraphic)
{
    // From an empty panel, fill wins over multiple, and a rotation of 12 brings the scale
    // inspector although the effects are off. For text the effect number decides, even with fill
    // on: 1 gives Rose, 2 and 4 give Radius, 0 gives Super Text. An open shadow inspector stays
    // for a graphic with a shadow and gives way to Fill for one without, while the scale,
    // line-and-fill and size inspectors stay although fill is on.
    const ChoiceCase cases[] = {
        {"fill on", nullptr, false, [](MetaGraphic& g) { g.changeUseFill(true); g.changeUseMultiple(true); },
         "FillInspector", "Fill"},
        {"multiple without fill", nullptr, false, [](MetaGraphic& g) { effectsOff(g); g.changeUseMultiple(true); },
         "MultipleInspector", "Multiple"},
        {"every effect off", nullptr, false, effectsOff, "NullInspector", " "},
        {"rotated", nullptr, false, [](MetaGraphic& g) { effectsOff(g); g.setRotation(12); }, "ScaleRotInspector",
         "Scale & Rotation"},
        {"outline only", nullptr, false, [](MetaGraphic& g) { effectsOff(g); g.changeUseOutline(true); },
         "OutlineInspector", "Outline"},
        {"rose text", nullptr, true, [](MetaGraphic& g) { g.setEffect(1); g.changeUseFill(true); }, "RoseInspector",
         "Rose"},
        {"circle text 2", nullptr, true, [](MetaGraphic& g) { g.setEffect(2); g.changeUseFill(true); },
         "RadiusInspector", "Radius"},
        {"circle text 4", nullptr, true, [](MetaGraphic& g) { g.setEffect(4); }, "RadiusInspector", "Radius"},
        {"straight text", nullptr, true, [](MetaGraphic& g) { g.setEffect(0); g.changeUseFill(true); },
         "FontKernInspector", "Super Text"},
        {"shadow kept", "Shadow", false, [](MetaGraphic& g) { effectsOff(g); g.changeUseShadow(true); },
         "ShadowInspector", "Shadow"},
        {"shadow replaced", "Shadow", false, [](MetaGraphic& g) { effectsOff(g); g.changeUseFill(true); },
         "FillInspector", "Fill"},
        {"scale kept", "ScaleRot", false, [](MetaGraphic& g) { g.changeUseFill(true); }, "ScaleRotInspector",
         "Scale & Rotation"},
        {"line and fill kept", "Graphic", false, [](MetaGraphic& g) { g.changeUseFill(true); }, "GraphicInspector",
         "Graphic"},
        {"size kept", "SizeLoc", false, [](MetaGraphic& g) { g.changeUseFill(true); }, "SizeLocInspector",
         "Nudge"},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.label);
        // The rows share one panel, so it is emptied to keep the last row's inspector out of this
        // row's choice.
        controller->empty();
        ASSERT_EQ(shown(), "NullInspector");
        if (c.before) {
            const QString name = QString::fromLatin1(c.before);
            // A name other than the first three falls through to the size inspector; the assertion
            // after loading catches a mistyped one.
            Inspector* before = name == "Shadow" ? controller->shadow()
                : name == "ScaleRot"             ? controller->graphicInspector()
                : name == "Graphic"              ? controller->graphicInspector2()
                                                 : controller->sizeLocInspector();
            controller->loadInspector(before);
            ASSERT_EQ(shown(), QString::fromLatin1(c.before) + "Inspector");
        }
        // Both arms of the conditional need one type, so the GXGraphic reference is converted to a
        // MetaGraphic one.
        Ref<MetaGraphic> graphic = c.textEffect ? Ref<MetaGraphic>(addGraphic<GXGraphic>()) : addGraphic();
        c.setUp(*graphic);
        select({graphic.get()});
        reload();
        EXPECT_EQ(shown(), c.expected);
        EXPECT_EQ(controller->panelTitle(), c.title);
        // Runs for a row that ends on the size inspector. The width is converted to the current
        // unit and formatted by the field itself, so the check depends on neither the unit nor the
        // number of decimals.
        if (auto* sizeLoc = dynamic_cast<SizeLocInspector*>(controller->inspectorInBayOne())) {
            const float width = graphic->bounds().size.width / AppVorlanDesign::currentConversion();
            EXPECT_EQ(sizeLoc->sizeW()->stringValue(), sizeLoc->sizeW()->formatted(width))
                << "the inspector shows the new graphic";
        }
        // Keeps the next row's page free of this graphic.
        page->removeGraphic(graphic.get());
    }
}

// The buttons follow the inspector shown: its effect button, its kind button, or the object button.
TEST_F(InspectorPanelTest, HighlightsTheButtonOfTheInspectorShown)
{
    controller->loadInspector(controller->shadow());
    EXPECT_EQ(controller->modeMatrix()->selectedTag(), Shadow);
    // A selected tag of -1 means that no button of the matrix is lit.
    EXPECT_EQ(controller->tagLineRotMatrix()->selectedTag(), -1);
    EXPECT_EQ(controller->firstInspectorButton()->state(), 0);
    controller->loadInspector(controller->graphicInspector());
    EXPECT_EQ(controller->modeMatrix()->selectedTag(), -1);
    EXPECT_EQ(controller->tagLineRotMatrix()->selectedTag(), 2);
    // The page inspector comes before the radius inspector so that the view button is lit and can
    // be seen to go out.
    controller->loadViewInspectorForView(page.get());
    EXPECT_EQ(controller->viewButton()->state(), 1);
    EXPECT_EQ(controller->firstInspectorButton()->state(), 0);
    controller->loadInspector(controller->objectRadiusInspector());
    EXPECT_EQ(controller->viewButton()->state(), 0);
    EXPECT_EQ(controller->firstInspectorButton()->state(), 1);
}

TEST_F(InspectorPanelTest, EmptySelectionShowsThePageInspectorEverySecondReload)
{
    // Emptying starts the count again: the first reload leaves the null inspector, the second
    // brings the page inspector.
    controller->empty();
    EXPECT_EQ(controller->panelTitle(), "Inspector");
    reload();
    EXPECT_EQ(shown(), "NullInspector");
    reload();
    EXPECT_EQ(shown(), "ViewInspector");
    controller->empty();
    // The request makes the very next reload do what otherwise takes two.
    controller->shouldLoadViewInspectorNextTime();
    reload();
    EXPECT_EQ(shown(), "ViewInspector");
    controller->empty();
    // The same request is pending here, but the text being edited wins over it.
    document->editingText = true;
    controller->shouldLoadViewInspectorNextTime();
    reload();
    EXPECT_EQ(shown(), "TextUrlInspector") << "text being edited shows its link inspector, not the page inspector";
}

// Several selected graphics choose by the first, but none is current: nothing shows their values.
TEST_F(InspectorPanelTest, SeveralSelectedGraphicsHaveNoCurrentGraphic)
{
    Ref<MetaGraphic> a = addGraphic(), b = addGraphic(100, 100);
    a->changeUseFill(true);
    b->changeUseFill(true);
    // 33 is a mark to look for: finding it in the slider would mean that the first graphic's
    // values had been loaded.
    a->changeNumFillSteps(33);
    select({a.get(), b.get()});
    reload();
    EXPECT_EQ(shown(), "FillInspector");
    EXPECT_EQ(controller->selectedGraphic(), nullptr);
    EXPECT_NE(dynamic_cast<FillInspector*>(controller->fillObj())->numStepsSlider()->intValue(), 33);
}

// The moving graphic's bounds go to the size inspector only while it shows; the nudge command shows it
// and brings the panel up.
TEST_F(InspectorPanelTest, TheNudgerIsTheSizeInspectorWhileItShows)
{
    controller->loadInspector(controller->fillObj());
    EXPECT_EQ(controller->nudger(), nullptr);
    // The panel is hidden first, so that its being visible afterwards is the nudge command's
    // doing.
    controller->orderOut();
    controller->loadNudgeInspector(page->selectionPointers(), page.get());
    EXPECT_EQ(shown(), "SizeLocInspector");
    EXPECT_TRUE(controller->panel()->isVisible());
    EXPECT_EQ(dynamic_cast<Inspector*>(controller->nudger()), controller->sizeLocInspector());
}

TEST_F(InspectorPanelTest, SlotsWithoutAClassStayEmptyAndShowTheNullInspector)
{
    EXPECT_EQ(controller->transfer(), nullptr);
    EXPECT_EQ(controller->allocInspectorChild(QStringLiteral("Screen"), 1), nullptr);
    controller->loadInspector(controller->fillObj());
    controller->loadTransferInspector();
    EXPECT_EQ(shown(), "NullInspector");
    // The null inspector is showing by now. Without loading Fill again, the next check would pass
    // even if the call did nothing.
    controller->loadInspector(controller->fillObj());
    controller->loadScreenInspector();
    EXPECT_EQ(shown(), "NullInspector");
}

// A plain graphic made with a tool takes the line-and-fill inspector's values; effect graphics take the
// panel's settings themselves, and only a text effect takes the panel's rotation.
TEST_F(InspectorPanelTest, GraphicsMadeWithAToolTakeTheirInspectorsValues)
{
    auto* line = dynamic_cast<GraphicInspector*>(controller->graphicInspector2());
    auto* scaleRot = dynamic_cast<ScaleRotInspector*>(controller->graphicInspector());
    ASSERT_TRUE(line && line->view() && scaleRot && scaleRot->view());
    line->fillColorWell()->setColor(Color::calibratedRGB(1, 0, 0));
    // The rotation is set before either kind of graphic is initialized, so the plain one's 0 shows
    // that it was passed over, not that there was nothing to take.
    scaleRot->rotSlider()->setFloatValue(30);
    Ref<Graphic> plain = Graphic::make<Rectangle>();
    controller->initializeGraphic(plain.get());
    EXPECT_TRUE(plain->color()->isEqual(Color::calibratedRGB(1, 0, 0).get()));
    EXPECT_EQ(plain->rotation(), 0) << "only text effects take the rotation";
    Ref<MetaGraphic> effect = addGraphic();
    // Held from before the call, to tell whether the panel's red has replaced it.
    const Ref<Color> own = effect->color();
    controller->initializeGraphic(effect.get());
    EXPECT_TRUE(effect->color() == own);
    Ref<GXGraphic> text = Graphic::make<GXGraphic>();
    // The inspector is asked directly, not through the controller; it returns itself and passes on
    // the slider's 30.
    EXPECT_EQ(scaleRot->initializeGraphic(text.get()), scaleRot);
    EXPECT_EQ(text->rotation(), 30);
}

}
