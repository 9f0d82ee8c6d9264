/*
 * Keeps one panel whose right side holds a single page view at a time. A page number comes from
 * the stored setting when the panel loads, or from the selected row of the choice matrix. It goes
 * through loadSwapNumber to contentViewForNumber, which loads the page if needed and has
 * PreferencePages fill it before the view is swapped in. loadNib has to succeed before
 * loadSwapNumber is used, because it makes swapView_.
 */
#include "app/preferences/PreferencesPanel.h"
#include "graphics/VDDefaults.h"
#include "platform/appkit/controls/ColorWell.h"
#include "platform/appkit/interface/InterfaceLoader.h"
#include "platform/appkit/views/Panel.h"
#include "platform/appkit/views/PanelKeeper.h"
#include <QtDebug>

QUILLO_DEFINE_CLASS(PreferencesPanel, InterfaceOwner)

namespace {
// Where the pages go: right of the page choices, as large as the pages' interface files.
constexpr float SwapLeft = 150;
const QString LastPageKey = QStringLiteral("LastLoadedPreferences");
}

PreferencesPanel::PreferencesPanel() : pages_(makeRef<PreferencePages>())
{
    addOutlet(QStringLiteral("window"), &preferencePanel_);
    addOutlet(QStringLiteral("choiceMatrix"), &choiceMatrix_);
    addAction(QStringLiteral("loadSwapView"), [this](Object* s) { loadSwapView(s); });
}

PreferencesPanel::~PreferencesPanel() = default;

PreferencesPanel& PreferencesPanel::shared()
{
    static auto* panel = new Ref<PreferencesPanel>();
    // The Ref itself is never freed, so no destructor runs on it at program exit. The PanelKeeper
    // callback empties it instead, and a call after that builds a new panel.
    if (!*panel) {
        *panel = makeRef<PreferencesPanel>();
        PanelKeeper::keep([] { *panel = nullptr; });
    }
    return **panel;
}

void PreferencesPanel::showPanel(Object*)
{
    if (!preferencePanel_ && !loadNib()) return;
    preferencePanel_->makeKeyAndOrderFront();
}

bool PreferencesPanel::loadNib()
{
    QString error;
    if (!InterfaceLoader::loadPanel(QStringLiteral("DefaultsQL"), this, &error) || !choiceMatrix_) {
        qWarning("%s", qPrintable(error));
        // Clearing the outlet makes showPanel try the load again next time, even when the window
        // came up without its choice matrix.
        preferencePanel_ = nullptr;
        return false;
    }
    View* content = preferencePanel_->contentView();
    const NSSize size = content->frame().size;
    swapView_ = makeRef<View>(NSMakeRect(SwapLeft, 0, size.width - SwapLeft, size.height));
    content->addSubview(swapView_);
    int page = VDGetDefaultIntValue(LastPageKey);
    if (page < 0 || page >= PreferencePages::PageCount) page = 0;
    loadSwapNumber(page);
    choiceMatrix_->selectCellAt(page, 0);
    preferencePanel_->setFrameAutosaveName(className());
    return true;
}

void PreferencesPanel::loadSwapView(Object*)
{
    const int page = choiceMatrix_ ? choiceMatrix_->selectedRow() : -1;
    if (page < 0) return;
    loadSwapNumber(page);
    VDWriteDefaultIntValue(LastPageKey, page);
}

void PreferencesPanel::loadSwapNumber(int page)
{
    View* view = contentViewForNumber(page);
    if (!view) return;
    shownPage_ = page;
    if (!view->superview() || view->superview() != swapView_.get()) {
        // The loop runs over a copy, since removeFromSuperview changes the list of subviews.
        for (const Ref<View>& shown : std::vector<Ref<View>>(swapView_->subviews())) {
            ColorWell::deactivateAllWells(shown.get());
            shown->removeFromSuperview();
        }
        // Puts the page against the upper y edge of the swap view: in one 400 high, a page 300
        // high gets y 100.
        view->setFrameOrigin(NSMakePoint(0, swapView_->frame().size.height - view->frame().size.height));
        swapView_->addSubview(Ref<View>(view));
    }
    swapView_->setNeedsDisplay(true);
}

View* PreferencesPanel::contentViewForNumber(int page)
{
    if (page < 0 || page >= PreferencePages::PageCount) return nullptr;
    if (!haveLoaded_[page] && !loadNibNumber(page)) return nullptr;
    pages_->fill(page);
    return pageViews_[page].get();
}

bool PreferencesPanel::loadNibNumber(int page)
{
    const QString name = QStringLiteral("Defaults%1").arg(page);
    QString error;
    Ref<View> view = InterfaceLoader::loadFile(InterfaceLoader::pathFor(name), pages_.get(), &error);
    // Set before the result is checked, so a page whose file fails is tried only once; later calls
    // return the null left in pageViews_.
    haveLoaded_[page] = true;
    if (!view) {
        qWarning().noquote() << "Defaults. Couldn't find nib" << name << "-" << error;
        return false;
    }
    pageViews_[page] = view;
    if (page == 1 && pages_->metricPopUp()) pages_->metricPopUp()->selectItemAtIndex(0);
    return true;
}
