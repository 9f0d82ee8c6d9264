/*
 * Lays the window's field editor over a text effect on the page and carries the typed text and
 * font back into the graphic. The path starts in edit, which records the two views and has
 * prepareFieldEditor fill and place the editor. While typing goes on, frame changes repaint what
 * the editor uncovers. At the end textDidEndEditing calls resignFieldEditor, which writes back and
 * takes the editor down. The graphic's fe_ is set exactly while an edit is open, and editView_ and
 * pageView_ must be set before it.
 */
#include "effects/text/GXGraphicEditing.h"
#include "canvas/undo/ChangeScope.h"
#include "canvas/undo/EditingGraphicsChange.h"
#include "effects/EffectInspectorServices.h"
#include "effects/text/GXGraphic.h"
#include "graphics/PageViewServices.h"
#include "graphics/text/TextEditingServices.h"
#include "platform/appkit/text/FontManager.h"
#include "platform/appkit/views/Window.h"

namespace {

TextEditingServices& services() { return TextEditingServices::shared(); }

// Redraws the rectangle of the page into its cache and onto the screen.
void redrawOnPage(View* page, const NSRect& rect)
{
    if (auto* services = dynamic_cast<PageViewServices*>(page))
        services->cache(rect, true);
}

// The editor stands a little left of small text, so that the first character is not clipped.
float leftOffsetFor(float pointSize)
{
    // A 12 point text moves the editor 4 to the left, a 30 point text 2, and from 50 points on it
    // stays in place.
    if (pointSize < 19)
        return 4;
    if (pointSize < 50)
        return 2;
    return 0;
}

}

bool GXGraphicEditing::edit(GXGraphic& textEffect, Event* event, View* editView)
{
    if (!editView)
        return false;
    textEffect.editView_ = editView;
    View* page = editView->superview();
    // The edit view must lie directly in a page view; with any other parent pageView_ becomes null
    // and no editing starts.
    textEffect.pageView_ = dynamic_cast<PageViewServices*>(page) ? page : nullptr;
    if (!textEffect.pageView_)
        return false;
    {
        // The scope closes before the inspector is updated, so it covers just the setting up of
        // the editor and the first click.
        ChangeScope change(EditingGraphicsChange::starting(&textEffect, TextEditingServices::TextEffectEdit),
                           textEffect.pageView_);
        textEffect.prepareFieldEditor();
        if (textEffect.fe_) {
            // The caret goes to the start first; a mouse event, when there is one, then lets the
            // editor place it by the click.
            textEffect.fe_->setSelectedRange({0, 0});
            if (event)
                textEffect.fe_->mouseDown(event);
        }
    }
    textEffect.updateTheInspector();
    return true;
}

NSRect GXGraphicEditing::editorFrameOnPage(const GXGraphic& textEffect, const NSRect& edit)
{
    const float size = textEffect.fontSize();
    float below = 0;
    textEffect.getLowest(&below, nullptr);
    // With 12 point text at x 100 and an edit view ending at 500, the frame starts at 96 and is
    // 400 wide. Its height is the font size.
    NSRect frame = NSMakeRect(textEffect.bounds_.origin.x - leftOffsetFor(size), textEffect.bounds_.origin.y + below,
                              NSMaxX(edit) - textEffect.bounds_.origin.x, size);
    // A rose's text starts at its centre.
    if (textEffect.effect() == GXGraphic::Rose) {
        frame.origin.x += textEffect.bounds_.size.width / 2;
        frame.origin.y += textEffect.bounds_.size.height / 2;
        frame.size.width -= textEffect.bounds_.size.width / 2;
    }
    return frame;
}

void GXGraphicEditing::prepareFieldEditor(GXGraphic& textEffect)
{
    Window* window = textEffect.editView_ ? textEffect.editView_->window() : nullptr;
    if (!window || !textEffect.pageView_)
        return;
    // Each way out after this call has to reach enableChanges, as the early return without an
    // editor does.
    services().disableChanges(textEffect.pageView_);
    window->endEditingFor(&textEffect);
    textEffect.fe_ = Ref<TextView>(dynamic_cast<TextView*>(window->fieldEditor(true, &textEffect)));
    if (!textEffect.fe_) {
        services().enableChanges(textEffect.pageView_);
        return;
    }
    TextView& fe = *textEffect.fe_;
    const Ref<Font> font = textEffect.font_ ? textEffect.font_ : textEffect.selectedFont();
    // No delegate while the editor is set up, so that filling in the text does not call back into
    // the graphic. It is connected once the text is in.
    fe.setDelegate(nullptr);
    fe.setTextContainerInset(NSSize());
    fe.setUsesFontPanel(true);
    fe.setFieldEditor(true);
    fe.setRichText(false);
    fe.setDrawsBackground(true);
    fe.setBackgroundColor(Qt::white);
    FontManager::shared().setSelectedFont(font);

    const NSRect edit = textEffect.editView_->bounds();
    const NSRect frame = textEffect.editorFrameOnPage(edit);
    fe.setMinSize(frame.size);
    fe.setMaxSize(NSMakeSize(NSMaxX(edit) - textEffect.bounds_.origin.x, NSMaxY(textEffect.bounds_) - NSMinY(edit)));
    fe.setVerticallyResizable(true);
    fe.setHorizontallyResizable(false);
    fe.setContainerTracksWidth(false);
    fe.setContainerWidth(NSMaxX(edit) - textEffect.bounds_.origin.x);
    fe.setFrame(textEffect.editView_->convertRectFromView(frame, textEffect.pageView_));
    // In the edit view before the text goes in, so that it grows downwards from its top edge there.
    textEffect.editView_->addSubview(textEffect.fe_);

    // Typing starts afresh in the graphic's font, left-aligned and black.
    fe.clearWithTypingFont(*font);
    if (!textEffect.string_.isEmpty())
        fe.setString(textEffect.string_);

    // An empty frame means nothing has been covered yet in this edit; textViewFrameDidChange
    // compares against it.
    textEffect.lastEditingFrame_ = NSRect();
    fe.setDelegate(&textEffect);
    window->makeFirstResponder(textEffect.fe_.get());
    fe.setSelectedRange({0, 0});
    redrawOnPage(textEffect.pageView_, textEffect.bounds_);
    services().enableChanges(textEffect.pageView_);
}

void GXGraphicEditing::resignFieldEditor(GXGraphic& textEffect)
{
    if (!textEffect.fe_)
        return;
    // Holds the graphic until the end, since the inspector and page calls below may let go of it.
    Ref<GXGraphic> keep(&textEffect);
    services().disableChanges(textEffect.pageView_);
    TextEditingServices::checkEditorPlacement(textEffect.fe_.get(), textEffect.editView_, textEffect.pageView_,
                                              QStringLiteral("Super Text Graphic"));
    NSRect redraw = NSInsetRect(textEffect.bounds_, -20, -20);
    EffectInspectorServices* controller = EffectInspectorServices::shared();
    // From an empty editor nothing is written back, and the inspector drops the graphic.
    if (textEffect.fe_->string().isEmpty()) {
        if (controller)
            controller->setCurrGXG(nullptr);
    } else {
        textEffect.setFont(textEffect.fe_->font());
        textEffect.setStringValue(textEffect.fe_->string());
        if (controller)
            controller->loadValues();
        services().selectGraphic(textEffect.pageView_, &textEffect);
    }
    // The area joins the old bounds, the editor's frame in page coordinates and the bounds after
    // the new text, so that no trace of any of them stays on the page.
    redraw
        = NSUnionRect(redraw, textEffect.pageView_->convertRectFromView(textEffect.fe_->frame(), textEffect.editView_));
    redraw = NSInsetRect(NSUnionRect(redraw, textEffect.extendedBounds()), -20, -20);

    // Holding back the flush makes the editor's removal and the redrawn graphic appear together.
    Window* window = textEffect.pageView_->window();
    if (window)
        window->disableFlushWindow();
    // A local reference keeps the editor alive while fe_ is cleared. Its delegate goes first, so
    // that removing it does not end the editing a second time.
    Ref<TextView> editor = textEffect.fe_;
    editor->setDelegate(nullptr);
    editor->removeFromSuperview();
    // Undoes the plain text setting of prepareFieldEditor, as the window shares its field editor
    // with other users.
    editor->setRichText(true);
    editor->setSelectedRange({0, 0});
    textEffect.fe_ = nullptr;
    redrawOnPage(textEffect.pageView_, redraw);
    if (window) {
        window->enableFlushWindow();
        window->flushWindow();
        window->makeFirstResponder(textEffect.pageView_);
    }
    services().enableChanges(textEffect.pageView_);
}

void GXGraphicEditing::textDidEndEditing(GXGraphic& textEffect, const Notification& notification)
{
    if (notification.object != textEffect.fe_.get())
        TextEditingServices::raiseFault(QStringLiteral("Text Graphic"), 1);
    Ref<GXGraphic> keep(&textEffect);
    // The page is copied here because it is still needed after the graphic may have been removed
    // from it.
    View* page = textEffect.pageView_;
    {
        // Writing back and removing an empty graphic fall into one change.
        ChangeScope change(EditingGraphicsChange::ending(page, &textEffect, TextEditingServices::TextEffectEdit), page);
        textEffect.resignFieldEditor();
        if (textEffect.isEmpty())
            services().removeGraphic(page, &textEffect);
    }
    services().updateInspector(page);
}

void GXGraphicEditing::textViewFrameDidChange(GXGraphic& textEffect, TextView* editor)
{
    // Until editing ends, string_ is still the text from before it, so with an empty one there is
    // nothing old to repaint. The frame is remembered either way.
    if (!textEffect.string_.isEmpty())
        for (const NSRect& strip : editor->stripsUncoveredSince(textEffect.lastEditingFrame_))
            textEffect.updateEditingViewRect(strip);
    textEffect.lastEditingFrame_ = editor->frame();
}

void GXGraphicEditing::updateEditingViewRect(GXGraphic& textEffect, NSRect rect)
{
    TextEditingServices::redrawFromPage(textEffect.pageView_, textEffect.editView_, rect);
}

void GXGraphicEditing::updateTheInspector(GXGraphic& textEffect)
{
    EffectInspectorServices* controller = EffectInspectorServices::shared();
    if (!controller)
        return;
    controller->setCurrGXG(&textEffect);
    controller->hideShowFontKern(nullptr);
    // A graphic with text shows its own values in the inspector; one without takes over the
    // inspector's current kern setting.
    if (!textEffect.string_.isEmpty())
        controller->takeValuesFromGXG(&textEffect);
    else
        textEffect.setLastFirstInspector(controller->fontKern());
}
