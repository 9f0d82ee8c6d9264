// The HTML preferences and the page HTML options, run modally through the scripted presenter.
#include "platform/appkit/controls/Button.h"
#include "platform/appkit/controls/ColorWell.h"
#include "platform/appkit/controls/PopUpButton.h"
#include "platform/appkit/controls/TextField.h"
#include "platform/appkit/views/Matrix.h"
#include "platform/appkit/views/WidgetView.h"
#include "graphics/VDDefaults.h"
#include "platform/appkit/events/EventClock.h"
#include "platform/appkit/events/RunLoop.h"
#include "tests/app/MainMenuFixture.h"
#include "web/HTMLExportAccessory.h"
#include "web/PageHTMLOptions.h"
#include "web/PageHtmlManager.h"
#include "web/PageHtmlRecord.h"
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Every setting the preferences store on OK.
const char* const SavedKeys[] = {
    "HTMLHeader", "HTMLFooter", "HTMLTitle", "HTMLBackgroundImageURL", "HTMLBodyString", "HTMLUseBGImageURL",
    "HTMLLeftTableMargin", "HTMLTopTableMargin", "HTMLTableCoalesce", "HTMLTOCIsText", "HTMLUseNavigationBar",
    "HTMLUseNavigationBarBelow", "HTMLUseDocHTMLInfo", "HTMLBColorIsFromView", "HTMLBgColor", "HTMLTextColor",
    "HTMLLinkColor", "HTMLAlinkColor", "HTMLVlinkColor", "HTML_BiggerFontSizes"};

// Answers are queued on the presenter before a modal run starts, because the call that opens the
// panel comes back only after the panel has closed. Checks on records and defaults therefore stand
// after that call, while values shown in the panel are copied out inside the answer.
class HTMLSettingsPanelsTest : public MainMenuFixture {
protected:
    void SetUp() override
    {
        MainMenuFixture::SetUp();
        document->addPages(1);
        ASSERT_EQ(document->numberPages(), 2);
        // Adding the page is itself a change, so the document is cleaned afterwards. Otherwise the
        // isEdited checks would report the set-up instead of the panel's work.
        document->clean();
        options = PageHTMLOptions::shared();
        ASSERT_TRUE(options);
    }

    PageHtmlManager* manager() const { return dynamic_cast<PageHtmlManager*>(document->pageHtmlManager()); }
    // The index counts from 0, so ownRecord(1) belongs to the second page. The result is null
    // while a page has no record; unlike recordForPage, this does not fall back to the master.
    PageHtmlRecord* ownRecord(int index) const
    {
        return dynamic_cast<PageHtmlRecord*>(document->pageList()[index]->pageHtmlRecord().get());
    }

    // The chooser picks the item and then closes; the settings panel runs the edit and then OK or Cancel.
    void script(int item, std::function<void(PageHTMLOptions&)> edit, bool ok)
    {
        // The answers are used in the order queued, chooser first and settings panel second. Item
        // 1 is the page at index 0 and item 2 the page at index 1. Both lambdas copy their
        // arguments because they run after script has returned.
        presenter.answerModal([this, item](Window*) {
            options->popup()->performSelect(item);
            options->done();
        });
        presenter.answerModal([this, edit, ok](Window*) {
            edit(*options);
            ok ? options->ok() : options->cancel();
        });
    }

    bool perform(const char* action) { return Menu::performActionForItem(item(action)); }
    // This just fills the field. Where an entry has a follow-up step, such as changeURLString or
    // changeBodyString, the test calls it by hand.
    static void type(TextField* field, const char* text) { field->setStringValue(QString::fromUtf8(text)); }

    PageHTMLOptions* options = nullptr;
};

TEST_F(HTMLSettingsPanelsTest, PreferencesStoreEverySettingOnOKAndNothingOnCancel)
{
    HTMLPreferences* preferences = HTMLPreferences::shared();
    ASSERT_TRUE(preferences);
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    presenter.answerModal([&](Window*) {
        type(preferences->controls().gridSizeField.get(), "7");
        preferences->cancel();
    });
    // Read before anything is stored, so it is the margin the panel starts with. The second run
    // must come back to this value.
    const int shownMargin = VDGetDefaultIntValue("HTMLLeftTableMargin");
    EXPECT_FALSE(preferences->runModalPreferences());
    for (const char* key : SavedKeys)
        EXPECT_FALSE(defaults.persistentObjectForKey(QString::fromLatin1(key)).isValid()) << key;

    presenter.answerModal([&](Window*) {
        const HTMLSettingsControls& c = preferences->controls();
        type(c.gridSizeField.get(), "7");
        // As a number this is 3,000,000,000, above 2,147,483,647, the largest 32-bit int. Such
        // text must leave the margin as it was.
        type(c.leftMarginField.get(), "3e9");
        // An emptied header still counts as a setting: its key must be stored and read back as an
        // empty string.
        qobject_cast<QPlainTextEdit*>(c.headerField->widget())->setPlainText(QString());
        type(c.urlField.get(), "back.gif");
        preferences->changeURLString();
        preferences->ok();
    });
    EXPECT_TRUE(preferences->runModalPreferences());
    for (const char* key : SavedKeys)
        EXPECT_TRUE(defaults.persistentObjectForKey(QString::fromLatin1(key)).isValid()) << key;
    // The grid size field is stored under this key, so the 7 typed above turns up here.
    EXPECT_EQ(VDGetDefaultIntValue("HTMLTableCoalesce"), 7);
    EXPECT_EQ(VDGetDefaultIntValue("HTMLLeftTableMargin"), shownMargin) << "3e9 is no margin";
    EXPECT_EQ(VDGetDefaultStringValue("HTMLHeader"), "");
    EXPECT_TRUE(VDGetDefaultBoolValue("HTMLUseBGImageURL")) << "typing a URL turns the switch on";
    EXPECT_EQ(VDGetDefaultStringValue("HTMLBackgroundImageURL"), "back.gif");
    EXPECT_EQ(VDGetDefaultStringValue("HTMLBodyString"), "") << "the body was not typed";

    presenter.answerModal([&](Window*) {
        // The URL field is left alone in this run. Turning the switch off must be enough for OK to
        // replace back.gif with an empty string.
        preferences->controls().useURLSwitch->setState(0);
        preferences->ok();
    });
    preferences->runModalPreferences();
    EXPECT_EQ(VDGetDefaultStringValue("HTMLBackgroundImageURL"), "") << "no URL while the switch is off";
}

TEST_F(HTMLSettingsPanelsTest, APageWithoutARecordOpensWithTheMastersValuesAndOKGivesItItsOwn)
{
    // The master gets 4 and the page later gets 9, so each check shows which record a value came
    // from.
    manager()->master()->setGridSize(4);
    ASSERT_FALSE(ownRecord(1));
    QString shownGrid;
    script(2, [&](PageHTMLOptions& panel) {
        shownGrid = panel.controls().gridSizeField->stringValue();
        // Tag 1 gives the page its own settings and tag 0 the master's. Selecting the cell does
        // not apply the choice, so changeUseMaster follows, and it comes before typing because the
        // grid field is disabled while the master is in use.
        panel.controls().useDefaultOrCustomMatrix->selectCellWithTag(1);
        panel.changeUseMaster();
        type(panel.controls().gridSizeField.get(), "9");
    }, true);
    ASSERT_TRUE(perform("inspectPageHTML"));
    EXPECT_EQ(shownGrid, "4");
    ASSERT_TRUE(ownRecord(1));
    EXPECT_EQ(ownRecord(1)->gridSize(), 9);
    EXPECT_FALSE(ownRecord(1)->useMaster());
    EXPECT_EQ(manager()->master()->gridSize(), 4);
    EXPECT_FALSE(ownRecord(0)) << "page 1 keeps the master";
    EXPECT_TRUE(document->isEdited());
}

TEST_F(HTMLSettingsPanelsTest, CancelLeavesTheRecordsAndTheDocumentUntouched)
{
    // Holding this reference keeps the first master alive, so the pointer comparison after Cancel
    // cannot be met by a new record at the same address.
    const Ref<PageHtmlRecord> master = manager()->master();
    const QString body = master->bodyString();
    script(0, [&](PageHTMLOptions& panel) {
        type(panel.controls().bodyStringField.get(), "<BODY>");
        // The body goes through its follow-up step while the margin below is merely typed. Cancel
        // has to drop both, including the mark that the user set the body.
        panel.changeBodyString();
        type(panel.controls().topMarginField.get(), "44");
    }, false);
    ASSERT_TRUE(perform("inspectPageHTML"));
    EXPECT_EQ(manager()->master().get(), master.get());
    EXPECT_EQ(master->bodyString(), body);
    EXPECT_FALSE(master->userSetBody());
    EXPECT_NE(master->topMargin(), 44);
    EXPECT_FALSE(ownRecord(0) || ownRecord(1));
    EXPECT_FALSE(document->isEdited());
}

TEST_F(HTMLSettingsPanelsTest, UsingTheDocumentsSettingsDisablesTheEditingControlsAndOKKeepsTheChoice)
{
    // Each flag starts at the opposite of the expected value, so the checks fail if the panel's
    // answer never runs.
    bool gridEnabled = true, headerReadOnly = false, biggerFontsEnabled = false;
    script(1, [&](PageHTMLOptions& panel) {
        panel.controls().useDefaultOrCustomMatrix->selectCellWithTag(0);
        panel.changeUseMaster();
        gridEnabled = panel.controls().gridSizeField->isEnabled();
        biggerFontsEnabled = panel.controls().biggerFontsSwitch->isEnabled();
        headerReadOnly = qobject_cast<QPlainTextEdit*>(panel.controls().headerField->widget())->isReadOnly();
    }, true);
    ASSERT_TRUE(perform("inspectPageHTML"));
    EXPECT_FALSE(gridEnabled);
    EXPECT_TRUE(headerReadOnly);
    EXPECT_TRUE(biggerFontsEnabled);
    // Having a record does not mean having separate settings. This page now owns one that says to
    // use the master, and recordForPage follows that to the master itself.
    ASSERT_TRUE(ownRecord(0));
    EXPECT_TRUE(ownRecord(0)->useMaster());
    EXPECT_EQ(manager()->recordForPage(0).get(), manager()->master().get()) << "the export uses the master";
}

TEST_F(HTMLSettingsPanelsTest, AQualityTypedForOnePageIsNotTheNextPagesAndTheExportButtonOpensThePanel)
{
    script(1, [&](PageHTMLOptions& panel) {
        panel.controls().useDefaultOrCustomMatrix->selectCellWithTag(1);
        panel.changeUseMaster();
        // The panel's controls serve one page after another. The 40 typed here must not be left in
        // the field when the second page is opened below.
        type(panel.controls().factorField.get(), "40");
    }, true);
    ASSERT_TRUE(perform("inspectPageHTML"));
    ASSERT_TRUE(ownRecord(0));
    EXPECT_EQ(ownRecord(0)->compressionFactor(), 40);

    // The export accessory's button opens the same panel for the document being exported.
    HTMLExportAccessory& accessory = HTMLExportAccessory::newFor(*document);
    QPushButton* button = accessory.accessoryView()->findChild<QPushButton*>(QStringLiteral("optionsButton"));
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->isEnabled());
    QString shownQuality;
    script(2, [&](PageHTMLOptions& panel) {
        shownQuality = panel.controls().factorField->stringValue();
        panel.controls().useDefaultOrCustomMatrix->selectCellWithTag(1);
        panel.changeUseMaster();
    }, true);
    // The click runs the chooser and the settings panel to their end, so shownQuality is filled
    // when it returns.
    button->click();
    accessory.clearDoc();
    EXPECT_EQ(shownQuality, QString::number(manager()->master()->compressionFactor()));
    ASSERT_TRUE(ownRecord(1));
    EXPECT_EQ(ownRecord(1)->compressionFactor(), manager()->master()->compressionFactor());
    // If the master's own quality were 40, the equality above could not tell its value from the
    // one typed for the first page.
    EXPECT_NE(ownRecord(1)->compressionFactor(), 40);
}


// Two choices a moment apart open the settings panel once, a tenth of a second after the last.
TEST_F(HTMLSettingsPanelsTest, EditSettingsSoonRunsTheSettingsPanelOnceAfterTheLastChoice)
{
    int panelRuns = 0;
    presenter.answerModal([&](Window*) {
        options->popup()->selectItemAtIndex(1);
        RunLoop& loop = RunLoop::current();
        const double start = EventClock::shared().now();
        // The first choice would be due at start + 0.1, but the second, made at 0.05, moves that
        // to 0.15. At 0.12 nothing may have run yet, and at 0.151 the panel runs once; the extra
        // 0.001 keeps rounding from leaving the clock just short.
        options->editSettingsSoon(options->popup());
        EventClock::shared().advanceTo(start + 0.05);
        loop.fireDueEntries();
        options->editSettingsSoon(options->popup());
        EventClock::shared().advanceTo(start + 0.12);
        loop.fireDueEntries();
        EXPECT_EQ(panelRuns, 0) << "the second choice put the first one off";
        EventClock::shared().advanceTo(start + 0.05 + PageHTMLOptions::EditSoonDelay + 0.001);
        loop.fireDueEntries();
        // The chooser stays open until the delayed panel has run and closed.
        options->done();
    });
    presenter.answerModal([&](Window*) {
        ++panelRuns;
        options->cancel();
    });
    ASSERT_TRUE(perform("inspectPageHTML"));
    EXPECT_EQ(panelRuns, 1);
}

TEST_F(HTMLSettingsPanelsTest, AdjustGridSetsTheSpacingOnlyWhenItsWholeNumberDiffers)
{
    GraphicViewVorlanDesign& page = *document->pageList()[0];
    // The spacing's whole part is compared, not its rounded value: 8.7 counts as 8, so asking for
    // 8 keeps 8.7, while asking for 9 sets 9. Rounding would give the reverse for these two rows.
    const struct {
        float before;
        int wanted;
        float after;
    } cases[] = {{8.7f, 8, 8.7f}, {8.7f, 9, 9}, {12, 12, 12}, {12, 5, 5}};
    for (const auto& c : cases) {
        page.setGridSpacing(c.before);
        PageHTMLOptions::adjustGrid(page, c.wanted);
        EXPECT_FLOAT_EQ(page.gridSpacingRegardless(), c.after) << c.before << " to " << c.wanted;
    }
}
}
