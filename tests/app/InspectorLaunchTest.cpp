#include "AppTestSupport.h"
#include "app/TimeMonitor.h"
#include "graphics/InspectorServices.h"
#include "inspectors/InspectorPanels.h"
#include "effects/patterns/PatternPaletteServices.h"
#include "inspectors/patterns/PatternEditing.h"

namespace {

// A monitor that notes, at each step, which inspector controller the application answers.
class ControllerAtEachStep : public TimeMonitor {
public:
    explicit ControllerAtEachStep(AppGravix& app) : app_(app) {}
    void nextStep(float, const QString&) override { controllers.push_back(app_.AppVorlanDesign::inspector()); }
    std::vector<InspectorServices*> controllers;

private:
    AppGravix& app_;
};

// The application's panels make the inspector controller once; it is the application's inspector before
// it makes its first inspector, and it takes 0.6 of the launch's progress.
TEST_F(AppTest, TheInspectorPanelsMakeOneControllerThatRegistersBeforeItsInspectors)
{
    InspectorPanels panels;
    Ref<ControllerAtEachStep> monitor = makeRef<ControllerAtEachStep>(*app);
    float fraction = 0.1f;
    InspectorServices* controller = panels.makeInspector(monitor.get(), fraction);
    ASSERT_TRUE(controller);
    ASSERT_EQ(monitor->controllers.size(), 13u);
    EXPECT_EQ(monitor->controllers.front(), controller);
    EXPECT_NEAR(fraction, 0.7f, 1e-6);
    EXPECT_EQ(panels.makeInspector(nullptr, fraction), controller);
    app->setInspector(nullptr);
}

// The pattern registry and the fill inspector reach the panels' pattern palette and editor while the
// panels last, and their stand-ins afterwards, never panels that are gone.
TEST_F(AppTest, ThePatternPaletteAndEditorAreReachedOnlyWhileThePanelsLast)
{
    PatternPaletteServices* paletteStandIn = &PatternPaletteServices::shared();
    PatternEditing* editorStandIn = &PatternEditing::shared();
    {
        InspectorPanels panels;
        EXPECT_NE(&PatternPaletteServices::shared(), paletteStandIn);
        EXPECT_NE(&PatternEditing::shared(), editorStandIn);
    }
    EXPECT_EQ(&PatternPaletteServices::shared(), paletteStandIn);
    EXPECT_EQ(&PatternEditing::shared(), editorStandIn);
}

}
