/*
 * Plays frames on a page with copies that stand in for the real graphics. The constructor holds
 * undo, swaps the copies in, makes the backdrop and fills the tables; the destructor undoes this,
 * with undo released last. A pass is doPrimaryTranslations followed by nextStep for frames from 0
 * up, and restoreGraphicsAfterLoop comes before another pass. copies_ and realGraphics_ run in
 * parallel: the same index means the same graphic.
 */
#include "animation/AnimationRun.h"
#include "animation/AnimatorRamp.h"
#include "canvas/undo/Change.h"
#include "canvas/undo/ChangeManager.h"
#include "graphics/Graphic.h"
#include "platform/appkit/views/Window.h"

namespace {

ChangeManager* changeManagerOf(GraphicView& page)
{
    // Null when no change manager answers for the page; the run then plays without holding undo.
    return dynamic_cast<ChangeManager*>(Change::calcTargetForAction(QStringLiteral("changeInProgress"), &page));
}

NSPoint centreOf(const NSRect& rect)
{
    return NSMakePoint(NSMidX(rect), NSMidY(rect));
}

}

AnimationRun::AnimationRun(const Setup& setup)
    : page_(*setup.page), changeManager_(changeManagerOf(*setup.page)), mode_(setup.mode),
      panelRecord_(makeRef<AnimationRecord>(setup.parameters)), realGraphics_(setup.graphics)
{
    // Held before the graphics are touched, so that swapping the copies in leaves no undo records.
    if (changeManager_)
        changeManager_->disableChanges();
    copyAndHideGraphics();
    // Made after the swap, because it takes the copies that stand over the page.
    backdrop_.emplace(page_, copies_);
    fillArrays();
}

AnimationRun::~AnimationRun()
{
    // The backdrop was built on the copies, so it goes before they are removed.
    backdrop_.reset();
    replaceRealOnes();
    page_.flushWindow();
    freeArrays();
    if (changeManager_)
        changeManager_->enableChanges();
}

void AnimationRun::copyAndHideGraphics()
{
    for (const Ref<Graphic>& real : realGraphics_) {
        Ref<Graphic> copy = real->deepCopy();
        copy->disposeOfPointers();
        // Appended in the order of realGraphics_, which restoreGraphicNumber relies on.
        copies_.append(copy);
        real->setVisible(false);
        real->deselect();
    }
    Window* window = page_.window();
    // Holds back the window's flushing while the copies are added, so that a half-finished change
    // is not shown. A page may have no window.
    if (window)
        window->disableFlushWindow();
    page_.addGraphics(copies_, false);
    if (window)
        window->enableFlushWindow();
    for (const Ref<Graphic>& copy : copies_)
        copy->deselect();
    page_.getSelection();
}

void AnimationRun::replaceRealOnes()
{
    for (const Ref<Graphic>& real : realGraphics_) {
        real->setVisible(true);
        // In EveryRecord mode the animator found nothing selected, so nothing is selected again.
        if (mode_ != EveryRecord)
            real->select();
    }
    page_.getSelection();
    // Measured before removeGraphics, while the copies still stand where the last frame left them.
    const NSRect copiesBox = GraphicView::getBBoxOfArray(copies_);
    const NSRect realBox = GraphicView::getBBoxOfArray(realGraphics_);
    page_.removeGraphics(copies_);
    // Grown by 4 points, as in frameArea, to take in the outline around the frame box. The extra
    // draw is skipped when the copies' box already covers this area.
    const NSRect shown = NSInsetRect(NSUnionRect(panelRecord_->bRect(), realBox), -4, -4);
    if (!NSContainsRect(copiesBox, shown))
        page_.cache(shown, false);
    // Whatever showed the run's empty selection (the document window becoming key again under the
    // click that stopped it) is told of the selection given back.
    page_.updateInspector();
}

void AnimationRun::fillArrays()
{
    AnimatorRamp ramp;
    if (mode_ == PanelParameters) {
        // With the panel's parameters one set of tables serves all the copies.
        panelRecord_->fillArrays(ramp);
        return;
    }
    for (const Ref<Graphic>& copy : copies_)
        if (Ref<AnimationRecord> record = copy->animationRecord())
            record->fillArrays(ramp);
}

void AnimationRun::freeArrays()
{
    panelRecord_->freeArrays();
    for (const Ref<Graphic>& copy : copies_)
        if (Ref<AnimationRecord> record = copy->animationRecord())
            record->freeArrays();
}

void AnimationRun::doPrimaryTranslations()
{
    for (const Ref<Graphic>& copy : copies_) {
        // In the record modes a copy without a record of its own moves by the panel's start
        // translation.
        const Ref<AnimationRecord> own = mode_ == PanelParameters ? nullptr : copy->animationRecord();
        moveByStartTranslation(*copy, own ? *own : *panelRecord_);
    }
}

void AnimationRun::moveByStartTranslation(Graphic& copy, const AnimationRecord& record)
{
    if (record.txStart() == 0 && record.tyStart() == 0)
        return;
    const NSPoint offset = NSMakePoint(record.txStart(), record.tyStart());
    copy.moveBy(&offset);
}

void AnimationRun::restoreGraphicNumber(int index)
{
    // Sets the position alone, from the hidden real graphic, which the run does not move.
    copies_[index]->centerAt(centreOf(realGraphics_[index]->bounds()));
}

void AnimationRun::restoreGraphicsAfterLoop()
{
    // Taken before the copies move, so the redraw also clears the places they leave.
    const NSRect before = GraphicView::getBBoxOfArray(copies_);
    for (int i = int(copies_.size()) - 1; i >= 0; --i)
        restoreGraphicNumber(i);
    redraw(NSUnionRect(before, GraphicView::getBBoxOfArray(copies_)));
}

void AnimationRun::redraw(const NSRect& rect)
{
    backdrop_->redraw(rect);
    page_.flushWindow();
}

bool AnimationRun::applyTables(Graphic& copy, const AnimationRecord& record, int index)
{
    // A channel counts when it is switched on and its table exists. The index must lie within the
    // tables, which nextStep sees to by wrapping it.
    const bool scales = record.useScale() && record.scaleXs();
    const bool rotates = record.useRot() && record.rotations();
    if (scales) {
        const NSSize scale = NSMakeSize(record.scaleXs()[index], record.scaleYs()[index]);
        copy.changeXscaleAndYscalePtr(&scale);
    }
    if (record.useTrans() && record.transXs()) {
        const NSPoint step = NSMakePoint(record.transXs()[index], record.transYs()[index]);
        copy.moveBy(&step);
    }
    if (rotates)
        copy.changeRotation(&record.rotations()[index]);
    // Translation is left out of the answer: a move alone does not make nextStep prepare the copy
    // again inside its loop.
    return scales || rotates;
}

NSRect AnimationRun::nextStep(int frame)
{
    const NSRect before = GraphicView::getBBoxOfArray(copies_);
    if (mode_ == PanelParameters) {
        for (const Ref<Graphic>& copy : copies_)
            applyTables(*copy, *panelRecord_, frame);
    } else {
        for (int i = int(copies_.size()) - 1; i >= 0; --i) {
            Graphic& copy = *copies_[i];
            const Ref<AnimationRecord> record = copy.animationRecord();
            if (!record || !record->isPlayable())
                continue;
            const int frames = record->numFrames();
            // A record shorter than the run starts over here. With 5 frames in a run of 12, frame
            // 5 puts the copy back on its centre, applies the start translation again and uses
            // table index 5 % 5 = 0; frame 7 uses index 2.
            if (frame == frames) {
                restoreGraphicNumber(i);
                moveByStartTranslation(copy, *record);
            }
            if (applyTables(copy, *record, frame < frames ? frame : frame % frames))
                copy.getReadyToDisplay();
        }
    }
    for (const Ref<Graphic>& copy : copies_)
        copy->getReadyToDisplay();
    // The old box is joined in so that the redraw clears what the previous frame drew.
    return NSUnionRect(before, frameArea(GraphicView::getBBoxOfArray(copies_)));
}

NSRect AnimationRun::frameArea(const NSRect& copiesBox) const
{
    return NSInsetRect(NSUnionRect(panelRecord_->bRect(), copiesBox), -4, -4);
}
