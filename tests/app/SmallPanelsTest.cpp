/*
 * Checks the program's small dialogs and panel helpers: what a modal run returns for each way of
 * ending it, when a panel is loaded and refreshed, what the info panel shows, and where a cover
 * view sends a press. For the modal cases a closure is queued with the presenter first; it runs
 * while the dialog is up, fills in the field where there is one, and ends the run through the
 * dialog's own methods. The value returned by the run is then compared.
 */
#include "AppTestSupport.h"
#include "app/panels/AccessoryViewPanel.h"
#include "app/panels/GetStringValue.h"
#include "app/panels/GetValue.h"
#include "app/panels/HelpCoverView.h"
#include "app/panels/Info.h"
#include "app/panels/PKPanelOwner.h"
#include "app/Version.h"
#include "platform/appkit/views/Matrix.h"
#include "platform/appkit/views/Panel.h"
#include "platform/appkit/controls/TextField.h"
#include <QLineEdit>

namespace {

using SmallPanels = AppTest;

// Each dialog answers by the button that ended its run; the script types into the field first.
struct Typed {
    QString typed;
    // True ends the run with ok(), false with revert().
    bool ok;
};

TEST_F(SmallPanels, TheStringDialogAnswersNullForAnEmptyFieldAndForRevert)
{
    GetStringValue* dialog = GetStringValue::instance();
    ASSERT_TRUE(dialog);
    // An OK with text returns that text. An OK on an empty field and a revert both return a null
    // string, even when "Stripes" was typed before reverting.
    struct Case {
        Typed run;
        QString answer;
    } cases[] = {{{"Stripes", true}, "Stripes"}, {{"", true}, QString()}, {{"Stripes", false}, QString()}};
    for (const Case& c : cases) {
        presenter.answerModal([&](Window* window) {
            EXPECT_EQ(window, dialog->window());
            QLineEdit* edit = dialog->stringField()->lineEdit();
            EXPECT_EQ(edit->selectedText(), "Dots") << "the text given shows selected";
            dialog->stringField()->setStringValue(c.run.typed);
            c.run.ok ? dialog->ok() : dialog->revert();
        });
        const QString answer = dialog->runModalForString(QStringLiteral("Dots"));
        // Null is compared separately because QString treats a null and an empty string as equal,
        // so the comparison below could not tell them apart.
        EXPECT_EQ(answer.isNull(), c.answer.isNull()) << c.run.typed.toStdString();
        EXPECT_EQ(answer, c.answer);
        EXPECT_FALSE(dialog->window()->isVisible());
    }
}

TEST_F(SmallPanels, TheNumberDialogAnswersMinusOneAfterRevertWhateverTheFieldHolds)
{
    GetValue* dialog = GetValue::shared();
    ASSERT_TRUE(dialog);
    // The same "42" is typed in both runs, so only the button can account for the difference
    // between 42 and -1.
    for (const Typed& run : {Typed{"42", true}, Typed{"42", false}}) {
        presenter.answerModal([&](Window*) {
            dialog->numberField()->setStringValue(run.typed);
            run.ok ? dialog->ok() : dialog->revert();
        });
        EXPECT_EQ(dialog->runModal(), run.ok ? 42 : -1);
    }
}

TEST_F(SmallPanels, TheAccessoryPanelHoldsTheViewAndAnswersWhetherItWasCancelled)
{
    Ref<View> options = makeRef<View>(NSMakeRect(0, 0, 120, 40));
    Ref<AccessoryViewPanel> panel = makeRef<AccessoryViewPanel>();
    ASSERT_TRUE(panel->initWithView(options.get(), QStringLiteral("Save To")));
    EXPECT_EQ(panel->panel()->title(), "Save To");
    EXPECT_EQ(options->window(), panel->panel());
    presenter.answerModal([&](Window*) { panel->ok(); });
    EXPECT_TRUE(panel->runModal());
    // The same panel is run a second time, which shows that the earlier ok() does not carry over
    // into the result: ok gives true, cancel gives false.
    presenter.answerModal([&](Window*) { panel->cancel(); });
    EXPECT_FALSE(panel->runModal());
}

// A panel owner that counts how often it loads and refreshes.
class CountingOwner : public PKPanelOwner {
public:
    void loadNib() override
    {
        ++loads;
        // Gives the base class a panel to show. Each load would replace it with a new one, which
        // is why the number of loads matters.
        panel_ = makeRef<Panel>(NSMakeRect(0, 0, 100, 80));
    }
    void updateControls() override { ++updates; }
    int loads = 0;
    int updates = 0;
};

TEST_F(SmallPanels, APanelOwnerLoadsOnceAndRefreshesItsControlsEachTimeItComesForward)
{
    CountingOwner owner;
    EXPECT_FALSE(owner.isVisible());
    owner.orderFront();
    owner.makeKeyAndOrderFront();
    owner.orderFront();
    EXPECT_EQ(owner.loads, 1);
    // Two orderFront calls and one makeKeyAndOrderFront make three refreshes, including those made
    // while the panel was already visible.
    EXPECT_EQ(owner.updates, 3);
    EXPECT_TRUE(owner.isVisible());
    owner.orderOut();
    EXPECT_FALSE(owner.isVisible());
    // Asking twice for the shared owner of one type has to give the same object.
    EXPECT_EQ(PKPanelOwner::instance<CountingOwner>(), PKPanelOwner::instance<CountingOwner>());
}

TEST_F(SmallPanels, TheInfoPanelShowsTheUserAndTheVersion)
{
    EXPECT_EQ(Version::versionString(4, 2.5, QStringLiteral("D")), "V4 rev:2.5 D");
    ASSERT_TRUE(Version::shared());
    // Only the start is compared; the text after the final space is left open.
    EXPECT_TRUE(Version::shared()->versionString().startsWith(QLatin1String("V1 rev:0.1 ")));
    Ref<Info> info = Info::make();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->youAreField()->stringValue(), Info::loginName());
    EXPECT_FALSE(Info::loginName().isEmpty());
    EXPECT_EQ(info->versionField()->stringValue(), Version::shared()->versionString());
    info->showPanel();
    EXPECT_TRUE(info->window()->isVisible());
}

TEST_F(SmallPanels, ACoverViewPassesPressesInsideItsFrameToTheControlUnderIt)
{
    Ref<View> control = makeRef<View>(NSMakeRect(10, 10, 50, 20));
    HelpCoverView cover(NSMakeRect(10, 10, 50, 20));
    // The control is in no view hierarchy here, so the cover can find it only through this link.
    cover.setRealUIObject(control.get());
    EXPECT_EQ(cover.hitTest(NSMakePoint(30, 20)), control.get());
    // The frame spans x from 10 to 60 and y from 10 to 30. The point (30, 20) lies inside, x = 5
    // falls short of the left edge, and y = 31 is just past the far edge, so the last two give
    // null.
    EXPECT_EQ(cover.hitTest(NSMakePoint(5, 20)), nullptr);
    EXPECT_EQ(cover.hitTest(NSMakePoint(30, 31)), nullptr);
}

}
