/*
 * Works the preferences panel as a user would and compares three things: the stored setting, what
 * the control shows, and any alert raised. The fixture loads a new panel for each test; a page is
 * shown through the choice matrix before its controls are used, since showing it fills them from
 * the settings. Tables of cases cover switches, number fields and the ways of leaving a field.
 * Alerts are answered from a queue filled before the action that raises them.
 */
#include "AppTestSupport.h"
#include "app/preferences/PreferencesPanel.h"
#include "graphics/GraphicClassState.h"
#include "graphics/VDDefaults.h"
#include "platform/appkit/text/TextEditingEnd.h"
#include "platform/appkit/views/Window.h"
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>

namespace {

// A document that hears the units the preferences tell.
class UnitsDocument : public FakeDocument {
public:
    // Keeps every call, so a test can tell a document that heard the units once from one that
    // heard them twice.
    void updateUnits(int units) override { heard.push_back(units); }
    std::vector<int> heard;
};

class Preferences : public AppTest {
protected:
    // If the panel fails to load, the assertion ends the set-up and the test body is not run, so
    // tests can use panel unchecked.
    void SetUp() override
    {
        AppTest::SetUp();
        panel = makeRef<PreferencesPanel>();
        ASSERT_TRUE(panel->loadNib());
    }
    PreferencePages& pages() { return panel->pages(); }
    // Shows a page as a click on its choice does.
    void showPage(int page) { panel->choiceMatrix()->performClick(page, 0); }
    // Types into a field of the page and presses Return.
    void type(int page, const char* outlet, const char* text)
    {
        showPage(page);
        TextField* field = pages().fieldNamed(QString::fromLatin1(outlet));
        ASSERT_NE(field, nullptr) << outlet;
        field->setStringValue(QString::fromLatin1(text));
        field->textDidEndEditing(NSReturnTextMovement);
    }

    Ref<PreferencesPanel> panel;
};

TEST_F(Preferences, EveryPageLoadsWithItsControls)
{
    for (int page = 0; page < PreferencePages::PageCount; ++page)
        EXPECT_NE(panel->contentViewForNumber(page), nullptr) << page;
    // Pages are numbered from 0 to 7, and a number outside that range gives null.
    EXPECT_EQ(panel->contentViewForNumber(8), nullptr);
    EXPECT_EQ(panel->contentViewForNumber(-1), nullptr);
    for (const char* outlet : {"colorPanelSwitch", "floatPanelsSwitch", "backUpSwitch", "dontUseCacheSwitch", "blobSwitch",
                               "allowAlphaSwitch", "protectedAntiAliasSwitch", "tiffHasAlphaSwitch"})
        EXPECT_NE(pages().switchNamed(QString::fromLatin1(outlet)), nullptr) << outlet;
    EXPECT_NE(pages().metricPopUp(), nullptr);
    EXPECT_NE(pages().wellNamed("fillEndWell"), nullptr);
    EXPECT_NE(pages().sliderNamed("jpegGammaSlider"), nullptr);
}

// A switch writes its setting, or the setting's opposite, the moment it is clicked.
TEST_F(Preferences, SwitchesWriteTheirSettingsAtOnce)
{
    struct Case {
        int page;
        const char* outlet;
        const char* key;
        bool inverted;
    };
    const Case cases[] = {
        {0, "patternSwitch", "StartWithPatternPanel", false},
        {0, "floatPanelsSwitch", "DontFloatPanels", true},
        {1, "showPageBorderSwitch", "DontDrawPageBorder", false},
        {2, "extraPreciseSwitch", "Extra_Precise", false},
        {3, "goingUpSwitch", "BrushStartsSmall", false},
        {5, "protectedAntiAliasSwitch", "ProtectedAntialias", true},
        {7, "exportAllRepsSwitch", "TIFFExportAllReps", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outlet);
        showPage(c.page);
        Button* control = pages().switchNamed(QString::fromLatin1(c.outlet));
        ASSERT_NE(control, nullptr);
        const bool before = VDGetDefaultBoolValue(QString::fromLatin1(c.key));
        // For an inverted setting the switch is on while the setting is false. With
        // DontFloatPanels false, before is false and inverted true, so the switch must be on, and
        // the click must make the setting true.
        EXPECT_EQ(control->state() != 0, before != c.inverted);
        control->performClick();
        EXPECT_EQ(VDGetDefaultBoolValue(QString::fromLatin1(c.key)), !before);
    }
}

// Numbers that do not fit are no value: the field shows the setting again and nothing is written.
TEST_F(Preferences, NumberFieldsClampWhereToldAndRefuseWhatDoesNotFit)
{
    // The rows run in order on the same settings, so a refused entry must leave what an earlier
    // row wrote.
    struct Case {
        int page;
        const char* outlet;
        const char* key;
        const char* typed;
        const char* written;  // the setting afterwards
        const char* shown;    // the field afterwards
    };
    // For the knob size, 2 is raised to 5 and shown so, and 9 is taken. 3e9 is more than an int
    // holds, so 9 stays and is shown again. An empty field also keeps 9 but stays empty. The undo
    // levels and the line width store a raised value while the field keeps the text as typed: 0 is
    // stored as 1, and -1e30 as 0.
    const Case cases[] = {
        {2, "knobSizeField", "KnobSize", "2", "5", "5"},
        {2, "knobSizeField", "KnobSize", "9", "9", "9"},
        {2, "knobSizeField", "KnobSize", "3e9", "9", "9"},
        {2, "knobSizeField", "KnobSize", "-1e30", "9", "9"},
        {2, "knobSizeField", "KnobSize", "", "9", ""},
        {1, "undoLevelsField", "UndoLevels", "0", "1", "0"},
        {1, "undoLevelsField", "UndoLevels", "3e9", "1", "1"},
        {2, "lineWidthField", "LineWidth", "-1e30", "0", "-1e30"},
        {2, "lineWidthField", "LineWidth", "nan", "0", "0"},
        {5, "demoIntervalField", "DemoTimeInterval", "", "2", ""},
        {5, "demoIntervalField", "DemoTimeInterval", "-1e30", "2", "2"},
        {5, "demoIntervalField", "DemoTimeInterval", "7", "7", "7"},
        {7, "factorField", "TIFFCompressionFactor", "inf", "10", "10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.outlet) + " " + c.typed);
        type(c.page, c.outlet, c.typed);
        // Compared as text, so that a whole float such as 9 reads "9", as in the table.
        EXPECT_EQ(QString::number(VDGetDefaultFloatValue(QString::fromLatin1(c.key))), QString::fromLatin1(c.written));
        EXPECT_EQ(pages().fieldNamed(QString::fromLatin1(c.outlet))->stringValue(), QString::fromLatin1(c.shown));
    }
    // The knob width used for drawing follows the last value taken, not just the stored setting.
    EXPECT_EQ(GraphicClassState::knobWidth(), 9);
}

// A default line width past the widest line, and a brush step past the brush's largest width (which
// painted the whole page with the next stroke), are refused with the reason: the setting stays and the
// control shows it again.
TEST_F(Preferences, WidthsPastTheWidestLineAndABrushStepPastItsWidthAreRefused)
{
    // Known starting values, each different from what is typed below, so that a setting left alone
    // can be told from one written.
    VDWriteDefaultFloatValue("LineWidth", 2);
    VDWriteDefaultFloatValue("BrushMaxWidth", 50);
    VDWriteDefaultFloatValue("BrushDelta", 1);
    // The alert comes up while the field ends its editing, so its answer has to be waiting
    // beforehand.
    presenter.answerAlert(1);
    type(2, "lineWidthField", "3e9");
    EXPECT_EQ(VDGetDefaultFloatValue("LineWidth"), 2);
    EXPECT_EQ(pages().fieldNamed("lineWidthField")->floatValue(), 2);
    ASSERT_EQ(presenter.questions().size(), 1u);
    EXPECT_TRUE(presenter.questions().back().message.contains(QLatin1String("1,000 points")));

    showPage(3);
    SliderDualActing* step = pages().sliderNamed("deltaSlider");
    ASSERT_NE(step, nullptr);
    // One value far past the largest width of 50 and one just past it.
    for (const char* typed : {"3e9", "51"}) {
        SCOPED_TRACE(typed);
        presenter.answerAlert(1);
        // The slider's text field is a second way to set its value; sendTextAction stands for
        // finishing the entry there.
        step->textPal()->setStringValue(QString::fromLatin1(typed));
        step->sendTextAction(nullptr);
        EXPECT_EQ(VDGetDefaultFloatValue("BrushDelta"), 1);
        EXPECT_FLOAT_EQ(step->floatValue(), 1);
        EXPECT_TRUE(presenter.questions().back().message.contains(QLatin1String("(50 points)")));
    }
    step->textPal()->setStringValue(QStringLiteral("2.5"));
    step->sendTextAction(nullptr);
    EXPECT_FLOAT_EQ(VDGetDefaultFloatValue("BrushDelta"), 2.5f) << "a step within the width is taken";
}

// A number typed and left without Return is written all the same: by Tab, by a click elsewhere (the
// field loses the focus) and by a switch to another page, which takes the field out of sight.
TEST_F(Preferences, NumbersLeftByTabAClickOrAnotherPageAreWritten)
{
    struct Case {
        int page;
        const char* outlet;
        const char* key;
        const char* typed;
        const char* how;
    };
    const Case cases[] = {
        {1, "undoLevelsField", "UndoLevels", "200", "tab"},
        {2, "knobSizeField", "KnobSize", "8", "click"},
        {5, "demoIntervalField", "DemoTimeInterval", "9", "page"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outlet);
        showPage(c.page);
        TextField* field = pages().fieldNamed(QString::fromLatin1(c.outlet));
        ASSERT_NE(field, nullptr);
        QLineEdit* edit = field->lineEdit();
        // The typed keys replace the old number instead of being added to it. Real key events are
        // used because the field has to count as edited by the user.
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(c.typed));
        if (qstrcmp(c.how, "tab") == 0) {
            QTest::keyClick(edit, Qt::Key_Tab);
        } else if (qstrcmp(c.how, "click") == 0) {
            // Sent straight to the line edit, so the test does not depend on the window holding
            // the focus.
            QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
            QCoreApplication::sendEvent(edit, &out);
        } else {
            QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
            // The page changes before the focus leaves, so the field is already out of sight when
            // it has to write its number.
            showPage(0);
            QCoreApplication::sendEvent(edit, &out);
        }
        EXPECT_EQ(QString::number(VDGetDefaultIntValue(QString::fromLatin1(c.key))), QString::fromLatin1(c.typed));
    }
    // Leaving a field that was not edited writes nothing.
    showPage(1);
    // The field was filled with 200 when the page was shown, and the setting is changed behind it.
    // Had the loss of focus written the field, the setting would be 200 again.
    VDWriteDefaultIntValue("UndoLevels", 30);
    QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(pages().fieldNamed("undoLevelsField")->lineEdit(), &out);
    EXPECT_EQ(VDGetDefaultIntValue("UndoLevels"), 30);
}

TEST_F(Preferences, TransparentColoursNeedTheUsersWord)
{
    VDWriteDefaultBoolValue("AllowAlpha", false);
    showPage(4);
    Button* alpha = pages().switchNamed("allowAlphaSwitch");
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(alpha->state(), 0);
    // The alternate button refuses: the setting stays false and the switch, already turned by the
    // click, must go back to off.
    presenter.answerAlert(NSAlertAlternateReturn);
    alpha->performClick();
    EXPECT_FALSE(VDGetDefaultBoolValue("AllowAlpha"));
    EXPECT_EQ(alpha->state(), 0);
    ASSERT_EQ(presenter.questions().size(), 1u);
    EXPECT_EQ(presenter.questions()[0].title, "Transparent (Alpha) Colors");

    presenter.answerAlert(NSAlertDefaultReturn);
    alpha->performClick();
    EXPECT_TRUE(VDGetDefaultBoolValue("AllowAlpha"));
    // Turning it off asks nothing.
    alpha->performClick();
    EXPECT_FALSE(VDGetDefaultBoolValue("AllowAlpha"));
    // Still the two questions from the attempts to turn it on.
    EXPECT_EQ(presenter.questions().size(), 2u);
}

TEST_F(Preferences, UnitsAreWrittenAndEveryDocumentHearsThemLastWindowFirst)
{
    std::vector<std::unique_ptr<UnitsDocument>> open;
    for (int i = 0; i < 2; ++i) {
        open.push_back(std::make_unique<UnitsDocument>());
        // The windows are brought on screen so that the panel finds their documents.
        open.back()->window->makeKeyAndOrderFront();
    }
    showPage(1);
    PopUpButton* units = pages().metricPopUp();
    EXPECT_EQ(units->indexOfSelectedItem(), 0);
    units->performSelect(UnitCentimetres);
    EXPECT_EQ(VDGetDefaultIntValue("RulerUnits"), 1);
    // A single 1 means that each document was told, and told only once.
    for (auto& document : open) EXPECT_EQ(document->heard, std::vector<int>{1});
    // No item chosen is no unit: inches.
    units->performSelect(-1);
    EXPECT_EQ(VDGetDefaultIntValue("RulerUnits"), 0);
}

TEST_F(Preferences, ThePageShownLastComesBackAndPagesRefillWhenShownAgain)
{
    showPage(3);
    EXPECT_EQ(panel->shownPage(), 3);
    EXPECT_EQ(VDGetDefaultIntValue("LastLoadedPreferences"), 3);
    // Changed while its page is on show, so the switch can only learn of it by being filled again
    // on the return to page 3.
    VDWriteDefaultBoolValue("BrushIsBlobby", false);
    showPage(0);
    showPage(3);
    EXPECT_EQ(pages().switchNamed("blobSwitch")->state(), 0);

    // A second panel opens at page 3 without being asked, as loading takes the page from the
    // stored setting.
    Ref<PreferencesPanel> again = makeRef<PreferencesPanel>();
    ASSERT_TRUE(again->loadNib());
    EXPECT_EQ(again->shownPage(), 3);
    EXPECT_EQ(again->choiceMatrix()->selectedRow(), 3);
}

TEST_F(Preferences, OnlyJPEGCompressionTakesAFactor)
{
    showPage(7);
    Matrix* methods = pages().matrixNamed("compMatrix");
    ASSERT_NE(methods, nullptr);
    TextField* factor = pages().fieldNamed("factorField");
    EXPECT_FALSE(factor->isEnabled());
    // The row is not the stored value: row 3 stores 6 and row 1 stores 5. The factor field follows
    // the choice at once.
    methods->performClick(0, 3);
    EXPECT_EQ(VDGetDefaultIntValue("TIFFCompressionMethod"), 6);
    EXPECT_TRUE(factor->isEnabled());
    methods->performClick(0, 1);
    EXPECT_EQ(VDGetDefaultIntValue("TIFFCompressionMethod"), 5);
    EXPECT_FALSE(factor->isEnabled());
}

TEST_F(Preferences, SlidersWriteTheirSettingsInTheirOwnScale)
{
    showPage(4);
    SliderDualActing* gamma = pages().sliderNamed("jpegGammaSlider");
    ASSERT_NE(gamma, nullptr);
    // The slider shows hundredths of the setting: 100 stands for a gamma of 1, and 150 is stored
    // as 1.5.
    EXPECT_FLOAT_EQ(gamma->floatValue(), 100);
    gamma->setFloatValue(150);
    gamma->sendIt();
    EXPECT_FLOAT_EQ(VDGetDefaultFloatValue("JpegGamma"), 1.5f);
}

}
