/*
 * Gives the animator tests a document window, an open panel and short helpers for typing, placing
 * and selecting. SetUp brings the shared animator to a known state and then types 5 frames
 * starting at 0, which tests rely on unless they type their own.
 */
#pragma once
#include "animation/AnimationInstall.h"
#include "animation/Animator.h"
#include "graphics/shapes/Circle.h"
#include "platform/appkit/controls/Button.h"
#include "platform/appkit/controls/ColorWell.h"
#include "platform/appkit/controls/TextField.h"
#include "platform/appkit/events/EventQueue.h"
#include "platform/appkit/views/Matrix.h"
#include "platform/appkit/views/Panel.h"
#include "platform/foundation/Resources.h"
#include "tests/app/MainMenuFixture.h"
#include "tests/support/ScriptedEvents.h"

// A document window with the main menu and the animator's panel up, opened as a person opens it.
class AnimatorTest : public MainMenuFixture {
protected:
    void SetUp() override
    {
        Resources::setBuiltInDirectory(QStringLiteral(QUILLO_SOURCE_DIR "/resources"));
        MainMenuFixture::SetUp();
        AnimationInstall::install();
        ASSERT_TRUE(animator().orderFrontAnimator(nullptr));
        // Comes before the typing below, because it rewrites the panel's fields from default
        // parameters.
        startAsFirstOpened();
        type(controls().numberFramesField, "5");
        type(controls().startNumField, "0");
    }
    void TearDown() override
    {
        if (Panel* panel = animator().panel()) panel->orderOut();
        MainMenuFixture::TearDown();
    }

    // The animator is one per process: each test starts from the panel's first-opening state, whatever
    // the tests before it loaded, switched or selected.
    static void startAsFirstOpened()
    {
        animator().loadAnimationRecord(AnimationRecord(Animator::Parameters{}));
        animator().setVariables();
        // These two switches are not part of a record, so loading one leaves them as the last test
        // set them.
        for (const Ref<Button>& onlyInThePanel : {controls().slowSwitch, controls().continuousSwitch})
            onlyInThePanel->setState(0);
    }
    static Animator& animator() { return Animator::sharedInstance(); }
    static const AnimatorControls& controls() { return animator().controls(); }
    // Sets the field's text and nothing more; the animator's parameters follow when it next reads
    // the panel.
    static void type(const Ref<TextField>& field, const char* text) { field->setStringValue(QString::fromLatin1(text)); }

    QString undoTitle() const
    {
        Menu::validateItem(item("undoChange"));
        return item("undoChange")->title();
    }
    // Each new oval lands in front of the earlier ones. Tests select it themselves.
    Ref<Graphic> addOval(float x, float y, float w, float h)
    {
        Ref<Graphic> shape = Graphic::make<Circle>();
        shape->setBounds(NSMakeRect(x, y, w, h));
        page->placeGraphic(shape.get());
        return shape;
    }
    ScriptedEvents events{ScriptedEvents::KeepClockAndQueue};

    // Replaces the selection, and an empty list clears it. The pointers must not be null, and
    // getSelection comes last so that it finds all of them marked.
    void select(std::initializer_list<Graphic*> graphics)
    {
        page->deselectAll(page);
        for (Graphic* graphic : graphics) graphic->select();
        page->getSelection();
    }
};
