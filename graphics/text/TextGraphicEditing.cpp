/*
 * Runs the editing of a text graphic in place, with the window's field editor standing in for it.
 * An edit starts by storing the edit view and its superview, the page view, in the graphic; setup
 * then sizes the editor, places it and fills it, and teardown reads text, links and frame back.
 * The graphic's fe_ is the shared sign that an editor is installed: setup sets it and teardown
 * clears it. Both suspend change recording while they work, so each path that suspends it must
 * resume it.
 */
#include "graphics/text/TextGraphicEditing.h"
#include "graphics/text/TextEditingServices.h"
#include "graphics/HTMLRecord.h"
#include "graphics/PageViewServices.h"
#include "graphics/text/TextGraphic.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/views/Window.h"
#include <cmath>

namespace {

const QString TextGraphicName = QStringLiteral("Text Graphic");

TextEditingServices& editingServices()
{
    return TextEditingServices::shared();
}

}

bool TextGraphicEditing::edit(Event* event, View* editView)
{
    // A graphic that has a link_ is not edited, and the edit view needs a superview because that
    // becomes the page view used for all conversions.
    if (text_.link_ || !editView || !editView->superview())
        return false;
    text_.editView_ = editView;
    text_.pageView_ = editView->superview();
    Ref<Object> change = editingServices().startEditingRecord(&text_, TextEditingServices::RichTextEdit, text_.pageView_);
    text_.prepareFieldEditor();
    // The click that opened the edit is passed on to the editor, so that it also acts on the text.
    // Without an editor there is nothing to pass it to.
    if (event && text_.fe_) {
        text_.fe_->setSelectedRange({0, 0});
        text_.fe_->mouseDown(event);
    }
    editingServices().endRecord(change.get());
    return true;
}

void TextGraphicEditing::prepare()
{
    Window* window = text_.editView_ ? text_.editView_->window() : nullptr;
    if (!window || !text_.pageView_)
        return;
    const Ref<Font> font = text_.selectedFont();
    editingServices().disableChanges(text_.pageView_);
    // Ends whatever edit the window has under way for this graphic before the field editor is
    // asked for and the bounds are read.
    window->endEditingFor(&text_);
    text_.fe_ = Ref<TextView>(dynamic_cast<TextView*>(window->fieldEditor(true, &text_)));
    // Changes were suspended above, so this early way out has to resume them too.
    if (!text_.fe_) {
        editingServices().enableChanges(text_.pageView_);
        return;
    }
    editingServices().deselectAll(text_.pageView_);

    TextView& fe = *text_.fe_;
    // No delegate until the text is loaded, so that the changes made during setup are not reported
    // to the graphic as typing.
    fe.setDelegate(nullptr);
    fe.setFieldEditor(false);
    fe.setUsesFontPanel(true);
    fe.setRichText(!text_.isMonoFont());
    fe.setDrawsBackground(false);
    fe.setTextContainerInset(NSSize());

    // The editor may grow from the graphic's origin to the edit view's right edge and from the
    // graphic's top to the edit view's bottom.
    const NSRect edit = text_.editView_->bounds();
    // With an edit view from 0 to 600 across and its bottom at 0, a graphic at x 100 with its top
    // at 520 gets at most 500 by 520.
    const NSSize largest = NSMakeSize(NSMaxX(edit) - text_.bounds_.origin.x, NSMaxY(text_.bounds_) - NSMinY(edit));
    // The dragged width counts only for an empty graphic without height, and is cleared at once so
    // that it serves a single edit.
    const float dragged = text_.isEmpty() && text_.bounds_.size.height == 0 ? text_.draggedWidth_ : 0;
    text_.draggedWidth_ = 0;
    if (dragged > 0) {
        // A dragged paragraph hangs from the box's top edge, one line high to begin with.
        const float size = font->pointSize();
        // The height was 0, so lowering the origin by the new height keeps the top in place: y 300
        // at 12 points becomes 288 to 300.
        text_.bounds_.origin.y -= size;
        text_.bounds_.size = NSMakeSize(std::min(dragged, largest.width), size);
        text_.recalcOuterBounds();
    } else if (text_.bounds_.size.width == 0 && text_.bounds_.size.height == 0) {
        const float size = font->pointSize();
        // A graphic with no size gets one line centred on its point: at 12 points the origin drops
        // by 6. The width of 5 is only a start, as the editor widens with the text.
        text_.bounds_.origin.y -= std::floor(size / 2);
        text_.bounds_.size = NSMakeSize(5, size);
        text_.recalcOuterBounds();
    }
    fe.setMinSize(text_.bounds_.size);
    fe.setMaxSize(largest);
    fe.setVerticallyResizable(true);
    fe.setFrame(text_.editView_->convertRectFromView(text_.bounds_, text_.pageView_));
    // Forgets the frame of an earlier edit, so that the next frame change is not compared with it.
    text_.lastEditingFrame_ = NSRect();
    // In the edit view before the text goes in, so that it grows downwards from its top edge there.
    text_.editView_->addSubview(text_.fe_);

    // Existing text and dragged paragraphs wrap at a fixed width. Otherwise the line grows
    // sideways, up to the edit view's right edge.
    if (!text_.isEmpty() || dragged > 0) {
        fe.setHorizontallyResizable(false);
        fe.setContainerTracksWidth(true);
        if (dragged > 0) {
            fe.clearWithTypingFont(*font);
        } else {
            fe.replaceWithRTF(text_.richTextData_);
            // Links are attributes on characters, so they can go in only after the text is there.
            if (text_.htmlRecord_)
                text_.insertLinks(text_.htmlRecord_->chapterList(), fe.mutableText(), 0);
            fe.textDidChange();
        }
    } else {
        fe.setHorizontallyResizable(true);
        fe.setContainerTracksWidth(false);
        fe.setContainerWidth(NSMaxX(edit) - text_.bounds_.origin.x);
        fe.clearWithTypingFont(*font);
    }
    text_.initializeFieldEditor(fe);

    fe.setDelegate(&text_);
    window->makeFirstResponder(text_.fe_.get());
    // The window's delegate shows the text's ruler, as it hides it again when editing ends.
    if (NSApp) NSApp->sendAction(QStringLiteral("showTextRuler"), nullptr, text_.fe_.get());
    fe.setSelectedRange({0, 0});
    text_.freeCache();
    if (auto* page = dynamic_cast<PageViewServices*>(text_.pageView_))
        page->cache(text_.bounds_, true);
    editingServices().enableChanges(text_.pageView_);
}

void TextGraphicEditing::resign()
{
    if (!text_.fe_)
        return;
    // Keeps the graphic alive to the end of the method, even if a call below drops the last other
    // reference.
    Ref<TextGraphic> keep(&text_);
    editingServices().disableChanges(text_.pageView_);
    // Cleared first, so that an editor left without text leaves no old text behind in the graphic.
    text_.richTextData_ = QByteArray();
    TextEditingServices::checkEditorPlacement(text_.fe_.get(), text_.editView_, text_.pageView_, TextGraphicName);
    // The old extent is taken before the bounds change and later joined with the new one, so that
    // a shrunken text leaves no remains on the page.
    NSRect redraw = text_.extendedBounds();
    if (!text_.fe_->string().isEmpty()) {
        RichText taken;
        taken.text() = text_.fe_->text();
        text_.richTextData_ = taken.RTF();
        text_.retrieveLinksListFromText(taken);
        text_.bounds_ = text_.pageView_->convertRectFromView(text_.fe_->frame(), text_.editView_);
        text_.recalcOuterBounds();
        redraw = NSUnionRect(redraw, text_.extendedBounds());
    }
    Window* window = text_.pageView_->window();
    // Holds back flushing until the editor is gone and the page is redrawn, so that the steps
    // between do not show on screen.
    if (window)
        window->disableFlushWindow();
    if (NSApp)
        NSApp->sendAction(QStringLiteral("hideTextRuler"), nullptr, &text_);
    // A reference of its own, since the editor is still needed after it leaves its superview and
    // while fe_ is being cleared.
    Ref<TextView> editor = text_.fe_;
    editor->setDelegate(nullptr);
    editor->removeFromSuperview();
    editor->setSelectedRange({0, 0});
    text_.font_ = editor->font();
    text_.fe_ = nullptr;
    text_.freeCache();
    if (auto* page = dynamic_cast<PageViewServices*>(text_.pageView_))
        page->cache(redraw, true);
    if (window) {
        window->enableFlushWindow();
        window->flushWindow();
    }
    editingServices().enableChanges(text_.pageView_);
}

void TextGraphicEditing::endEditing(const Notification& notification)
{
    if (notification.object != text_.fe_.get())
        TextEditingServices::raiseFault(TextGraphicName, 1);
    Ref<TextGraphic> keep(&text_);
    View* page = text_.pageView_;
    // Opened before the text is taken back, so that the new text, the new bounds and a possible
    // removal fall into one record.
    Ref<Object> change = editingServices().endEditingRecord(&text_, TextEditingServices::RichTextEdit, page);
    text_.resignFieldEditor();
    // Can be asked only after the teardown has stored the final text; a graphic left empty is
    // taken off the page.
    if (text_.isEmpty())
        editingServices().removeGraphic(page, &text_);
    editingServices().endRecord(change.get());
}

void TextGraphicEditing::frameDidChange(TextView* editor)
{
    for (const NSRect& strip : editor->stripsUncoveredSince(text_.lastEditingFrame_))
        text_.updateEditingViewRect(strip);
    // Updated only after the strips are worked out, as they are the difference from the previous
    // frame.
    text_.lastEditingFrame_ = editor->frame();
}

void TextGraphicEditing::redrawFromPage(NSRect rect)
{
    TextEditingServices::redrawFromPage(text_.pageView_, text_.editView_, rect);
}
