#pragma once
#include "app/controls/SliderDualActing.h"
#include "inspectors/patterns/MakePattern.h"
#include "effects/patterns/Pattern.h"
#include "inspectors/patterns/PatternView.h"
#include "inspectors/patterns/ShowPatternView.h"
#include "platform/appkit/controls/TextField.h"
#include "platform/appkit/views/Window.h"
#include "tests/effects/PatternTestSupport.h"
#include "tests/support/WindowTestEnvironment.h"

// A pattern editor of the test's own, on screen and key, with a user pattern folder of the test's own
// and scripted input on fake time.
class PatternEditorFixture : public ScriptedAppTest {
protected:
    void SetUp() override
    {
        ScriptedAppTest::SetUp();
        editor = MakePattern::makeEditor();
        ASSERT_TRUE(editor);
        view = editor->patternView();
        ASSERT_TRUE(view);
    }
    void TearDown() override
    {
        if (editor && editor->window()) {
            editor->window()->setDelegate(nullptr);
            editor->window()->orderOut();
        }
        editor = nullptr;
        ScriptedAppTest::TearDown();
    }

    int windowNumber() const { return editor->window()->windowNumber(); }
    // A point of the drawing area in the window's coordinates.
    NSPoint inWindow(NSPoint inView) const { return view->convertPointToView(inView, nullptr); }
    void mouse(EventType type, NSPoint inView, double time, unsigned flags = 0)
    {
        script.mouse(type, windowNumber(), inWindow(inView), time, flags);
    }
    Pattern* preview() const { return editor->showView()->pattern(); }
    Ref<Graphic> square(NSRect box) const
    {
        Ref<Graphic> shape = Graphic::make<Rectangle>();
        shape->setBounds(box);
        return shape;
    }

    PatternServicesForTest services;
    Ref<MakePattern> editor;
    PatternView* view = nullptr;
};
