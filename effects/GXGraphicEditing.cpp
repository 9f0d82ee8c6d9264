// Editing a text effect in place: the page window's plain field editor lies over the graphic and takes
// one line; the text and the editor's font go back into the graphic once, when editing ends. Setting the
// editor up and taking it down records no changes of their own.
#include "canvas/GraphicView.h"
#include "canvas/undo/ChangeScope.h"
#include "canvas/undo/EditingGraphicsChange.h"
#include "effects/GXGraphic.h"
#include "graphics/ApplicationServices.h"
#include "graphics/InspectorServices.h"
#include "graphics/TextEditingServices.h"
#include "platform/appkit/FontManager.h"
#include "platform/appkit/Window.h"

namespace {

InspectorServices* inspector()
{
    return ApplicationServices::shared().inspector();
}

TextEditingServices& services()
{
    return TextEditingServices::shared();
}

// The editor stands a little left of small text, so that the first character is not clipped.
float leftOffsetFor(float pointSize)
{
    // A 12-point font is moved 4 units, a 19-point font 2, and a 50-point font not at all.
    if (pointSize < 19)
        return 4;
    if (pointSize < 50)
        return 2;
    return 0;
}

}

// Returns false when the view is missing or does not lie directly in a GraphicView. It returns
// true even if the window gave no field editor, in which case fe_ is null and the selection and
// mouse steps are skipped.
bool GXGraphic::edit(Event* event, View* editView)
{
    if (!editView)
        return false;
    editView_ = editView;
    pageView_ = dynamic_cast<GraphicView*>(editView->superview());
    if (!pageView_)
        return false;
    {
        ChangeScope change(EditingGraphicsChange::starting(this, TextEditingServices::TextEffectEdit), pageView_);
        prepareFieldEditor();
        if (fe_) {
            // The insertion point starts at the front; a mouse event, when there is one, is then
            // passed on so that the click can place it.
            fe_->setSelectedRange({0, 0});
            if (event)
                fe_->mouseDown(event);
        }
    }
    updateTheInspector();
    return true;
}

NSRect GXGraphic::editorFrameOnPage(const NSRect& edit) const
{
    const float size = fontSize();
    float below = 0;
    getLowest(&below, nullptr);
    // The width runs from the graphic's left edge to the right edge of the edit view, leaving room
    // to type. With bounds starting at 100, an edit view ending at 600 and 12-point text, the
    // frame starts at 96 and is 500 wide.
    NSRect frame = NSMakeRect(bounds_.origin.x - leftOffsetFor(size), bounds_.origin.y + below,
                              NSMaxX(edit) - bounds_.origin.x, size);
    // A rose's text starts at its centre.
    if (effect() == Rose) {
        // For bounds 200 wide, the start moves right by 100 and the width shrinks by 100, so the
        // right edge stays where it was.
        frame.origin.x += bounds_.size.width / 2;
        frame.origin.y += bounds_.size.height / 2;
        frame.size.width -= bounds_.size.width / 2;
    }
    return frame;
}

void GXGraphic::prepareFieldEditor()
{
    Window* window = editView_ ? editView_->window() : nullptr;
    if (!window || !pageView_)
        return;
    // Each path from here on has to reach enableChanges, including the early return when there is
    // no editor, or change recording would stay off for the page.
    services().disableChanges(pageView_);
    // A window's field editor is shared between its clients, so earlier editing has to finish
    // before the editor is set up for this graphic.
    window->endEditingFor(this);
    fe_ = Ref<TextView>(dynamic_cast<TextView*>(window->fieldEditor(true, this)));
    if (!fe_) {
        services().enableChanges(pageView_);
        return;
    }
    TextView& fe = *fe_;
    const Ref<Font> font = font_ ? font_ : selectedFont();
    // No delegate is set while the editor is configured and filled, so those steps do not call
    // back into this graphic. It is attached further down, once the text is in and
    // lastEditingFrame_ has been reset.
    fe.setDelegate(nullptr);
    fe.setTextContainerInset(NSSize());
    fe.setUsesFontPanel(true);
    fe.setFieldEditor(true);
    fe.setRichText(false);
    fe.setDrawsBackground(true);
    fe.setBackgroundColor(Qt::white);
    FontManager::shared().setSelectedFont(font);

    const NSRect edit = editView_->bounds();
    const NSRect frame = editorFrameOnPage(edit);
    fe.setMinSize(frame.size);
    fe.setMaxSize(NSMakeSize(NSMaxX(edit) - bounds_.origin.x, NSMaxY(bounds_) - NSMinY(edit)));
    fe.setVerticallyResizable(true);
    fe.setHorizontallyResizable(false);
    fe.setContainerTracksWidth(false);
    fe.setContainerWidth(NSMaxX(edit) - bounds_.origin.x);
    // The frame was worked out in page coordinates, while the editor becomes a subview of the edit
    // view and needs that view's coordinates.
    fe.setFrame(editView_->convertRectFromView(frame, pageView_));
    // In the edit view before the text goes in, so that it grows downwards from its top edge there.
    editView_->addSubview(fe_);

    // Typing starts afresh in the graphic's font, left-aligned and black.
    fe.clearWithTypingFont(*font);
    if (!string_.isEmpty())
        fe.setString(string_);

    lastEditingFrame_ = NSRect();
    fe.setDelegate(this);
    window->makeFirstResponder(fe_.get());
    fe.setSelectedRange({0, 0});
    pageView_->cache(bounds_);
    services().enableChanges(pageView_);
}

void GXGraphic::resignFieldEditor()
{
    // fe_ marks an editing session in progress. A second call finds it null and does nothing, so
    // the text goes back once.
    if (!fe_)
        return;
    Ref<GXGraphic> keep(this);
    services().disableChanges(pageView_);
    TextEditingServices::checkEditorPlacement(fe_.get(), editView_, pageView_, QStringLiteral("Super Text Graphic"));
    // Taken before the new text changes the bounds, so the area of the old drawing is included.
    // The editor's frame and the new extended bounds are joined to it below, and the result is
    // widened by another 20 on each side.
    NSRect redraw = NSInsetRect(bounds_, -20, -20);
    InspectorServices* controller = inspector();
    if (fe_->string().isEmpty()) {
        if (controller)
            controller->setCurrGXG(nullptr);
    } else {
        setFont(fe_->font());
        setStringValue(fe_->string());
        if (controller)
            controller->loadValues();
        pageView_->selectGraphic(this, false);
    }
    redraw = NSUnionRect(redraw, pageView_->convertRectFromView(fe_->frame(), editView_));
    redraw = NSInsetRect(NSUnionRect(redraw, extendedBounds()), -20, -20);

    Window* window = pageView_->window();
    // Flushing is held back so that removing the editor and redrawing the page reach the screen in
    // one step.
    if (window)
        window->disableFlushWindow();
    // This second reference keeps the editor alive after it leaves its superview and fe_ is
    // cleared. The delegate goes first, so that the clean-up sends nothing back to this graphic.
    Ref<TextView> editor = fe_;
    editor->setDelegate(nullptr);
    editor->removeFromSuperview();
    editor->setRichText(true);
    editor->setSelectedRange({0, 0});
    // Cleared before the first responder changes, so that a call coming back from there stops at
    // the check at the top.
    fe_ = nullptr;
    pageView_->cache(redraw);
    if (window) {
        window->enableFlushWindow();
        window->flushWindow();
        window->makeFirstResponder(pageView_);
    }
    services().enableChanges(pageView_);
}

void GXGraphic::textDidEndEditing(const Notification& notification)
{
    if (notification.object != fe_.get())
        TextEditingServices::raiseFault(QStringLiteral("Text Graphic"), 1);
    // Removing an empty graphic from the page may release the last other reference to it, so this
    // one keeps it alive to the end of the method.
    Ref<GXGraphic> keep(this);
    GraphicView* page = pageView_;
    {
        ChangeScope change(EditingGraphicsChange::ending(page, this, TextEditingServices::TextEffectEdit), page);
        resignFieldEditor();
        // The removal happens inside the scope, so it belongs to the same change as the end of
        // editing.
        if (isEmpty())
            page->removeGraphic(this);
    }
    page->updateInspector();
}

void GXGraphic::textViewFrameDidChange(TextView* editor)
{
    if (!string_.isEmpty())
        for (const NSRect& strip : editor->stripsUncoveredSince(lastEditingFrame_))
            updateEditingViewRect(strip);
    // Remembered even when string_ is empty, so that the next call compares against the latest
    // frame.
    lastEditingFrame_ = editor->frame();
}

void GXGraphic::updateEditingViewRect(NSRect rect)
{
    TextEditingServices::redrawFromPage(pageView_, editView_, rect);
}

void GXGraphic::updateTheInspector()
{
    InspectorServices* controller = inspector();
    if (!controller)
        return;
    controller->setCurrGXG(this);
    controller->hideShowFontKern(nullptr);
    if (!string_.isEmpty())
        controller->takeValuesFromGXG(this);
    else
        setLastFirstInspector(controller->fontKern());
}
