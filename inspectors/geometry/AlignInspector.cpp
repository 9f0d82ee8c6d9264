/*
 * Offers alignment and distribution of the page's selection. The page holds the last applied
 * choice: loadInspector copies it into the controls, updatePreview passes the controls' state to
 * the buttons and the preview without touching the page, and alignNow or distributeNow writes the
 * choice back before asking the page to act. Whether to align or distribute is read from the mode
 * matrix alone, and storeChoice does not save it.
 */
#include "inspectors/geometry/AlignInspector.h"
#include "canvas/page/GraphicViewVorlanDesign.h"
#include "inspectors/geometry/AlignView.h"
#include "platform/appkit/controls/Button.h"
#include "platform/appkit/views/Matrix.h"
#include <algorithm>

QUILLO_DEFINE_CLASS(AlignInspector, EffectInspector)

namespace {

// Gives null for a null view as well as for a view of another class, so callers need only one
// test.
GraphicViewVorlanDesign* drawingPage(GraphicView* view)
{
    return dynamic_cast<GraphicViewVorlanDesign*>(view);
}

}

AlignInspector::AlignInspector()
{
    addOutlet(QStringLiteral("toWhatMatrix"), &toWhatMatrix_);
    addOutlet(QStringLiteral("leftRightMatrix"), &leftRightMatrix_);
    addOutlet(QStringLiteral("alignView"), &alignView_);
    addOutlet(QStringLiteral("topBottomMatrix"), &topBottomMatrix_);
    addOutlet(QStringLiteral("doItButton"), &doItButton_);
    addOutlet(QStringLiteral("alignOrDistributeMatrix"), &alignOrDistributeMatrix_);
    addActions<AlignInspector>({{"updatePreview", &AlignInspector::updatePreview},
                                {"doIt", &AlignInspector::doIt},
                                {"alignNow", &AlignInspector::alignNow},
                                {"distributeNow", &AlignInspector::distributeNow}});
}

// A tag above 0 means distributing; without the matrix the inspector aligns.
bool AlignInspector::distributing() const
{
    return alignOrDistributeMatrix_ && alignOrDistributeMatrix_->selectedTag() > 0;
}

// A negative column counts as 0, which stands for no horizontal choice.
int AlignInspector::horizontal() const
{
    return leftRightMatrix_ ? std::max(0, leftRightMatrix_->selectedColumn()) : 0;
}

int AlignInspector::vertical() const
{
    return topBottomMatrix_ ? std::max(0, topBottomMatrix_->selectedRow()) : 0;
}

void AlignInspector::loadInspector(const QList<Graphic*>&, GraphicView* view)
{
    GraphicViewVorlanDesign* page = drawingPage(view);
    if (!page || !isLoaded()) return;
    if (toWhatMatrix_) toWhatMatrix_->setState(page->alignToWhat());
    if (leftRightMatrix_) leftRightMatrix_->selectCellAt(0, page->alignLeftRight());
    if (topBottomMatrix_) topBottomMatrix_->selectCellAt(page->alignTopBottom(), 0);
    // The matrices must be set first, since updateButtons reads the choice back from them.
    updateButtons();
    if (alignView_) alignView_->setLeftRightTopBottom(page->alignLeftRight(), page->alignTopBottom(), distributing());
}

void AlignInspector::updatePreview(Object*)
{
    updateButtons();
    if (alignView_) alignView_->setLeftRightTopBottom(horizontal(), vertical(), distributing());
}

// Distributing needs three graphics and a direction and never uses the grid; aligning needs a direction
// and two graphics, or one with grid snapping on.
void AlignInspector::updateButtons()
{
    GraphicView* view = graphicView();
    const qsizetype n = view ? view->slist().size() : 0;
    // Neither value is negative, so the sum is above 0 as soon as one direction is chosen.
    const bool direction = horizontal() + vertical() > 0;
    const bool snapping = view && view->snapToGrid();
    bool enabled;
    if (distributing()) {
        enabled = n >= 3 && direction;
        if (toWhatMatrix_) toWhatMatrix_->setEnabled(false);
    } else {
        // With a direction chosen, one graphic enables the button only while snapping is on; two
        // enable it either way.
        enabled = direction && (n >= 2 || (n >= 1 && snapping));
        if (toWhatMatrix_) toWhatMatrix_->setEnabled(snapping);
    }
    if (doItButton_) doItButton_->setEnabled(enabled);
}

void AlignInspector::doIt(Object* sender)
{
    if (distributing())
        distributeNow(sender);
    else
        alignNow(sender);
}

void AlignInspector::storeChoice()
{
    GraphicViewVorlanDesign* page = drawingPage(graphicView());
    if (!page) return;
    page->setAlignToWhat(toWhatMatrix_ ? toWhatMatrix_->state() : 0);
    page->setAlignLeftRight(horizontal());
    page->setAlignTopBottom(vertical());
}

void AlignInspector::alignNow(Object*)
{
    // The call to align passes only the sender, so the choice is put on the page first.
    storeChoice();
    if (GraphicViewVorlanDesign* page = drawingPage(graphicView())) page->align(this);
}

void AlignInspector::distributeNow(Object*)
{
    storeChoice();
    if (GraphicViewVorlanDesign* page = drawingPage(graphicView())) page->distribute(this);
}
