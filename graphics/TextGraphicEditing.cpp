// Editing a text graphic in place: the window's field editor lies over the graphic in the page's edit
// view, takes its rich text and links, grows as the user types, and hands text, links and frame back
// when editing ends. Setting the editor up and taking it down records no changes of their own; the
// whole edit is one undoable step between the begin and end records.
#include "graphics/TextEditingServices.h"
#include "graphics/HTMLRecord.h"
#include "graphics/PageViewServices.h"
#include "graphics/TextGraphic.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/Window.h"
#include <cmath>

namespace {

const QString GraphicName = QStringLiteral("Text Graphic");

TextEditingServices& services()
{
    return TextEditingServices::shared();
}

}

bool TextGraphic::edit(Event* event, View* editView)
{
    if (link_ || !editView || !editView->superview())
        return false;
    editView_ = editView;
    pageView_ = editView->superview();
    Ref<Object> change = services().startEditingRecord(this, TextEditingServices::RichTextEdit, pageView_);
    prepareFieldEditor();
    if (event && fe_) {
        fe_->setSelectedRange({0, 0});
        fe_->mouseDown(event);
    }
    services().endRecord(change.get());
    return true;
}

void TextGraphic::prepareFieldEditor()
{
    Window* window = editView_ ? editView_->window() : nullptr;
    if (!window || !pageView_)
        return;
    const Ref<Font> font = selectedFont();
    services().disableChanges(pageView_);
    window->endEditingFor(this);
    fe_ = Ref<TextView>(dynamic_cast<TextView*>(window->fieldEditor(true, this)));
    if (!fe_) {
        services().enableChanges(pageView_);
        return;
    }
    services().deselectAll(pageView_);

    TextView& fe = *fe_;
    fe.setDelegate(nullptr);
    fe.setFieldEditor(false);
    fe.setUsesFontPanel(true);
    fe.setRichText(!isMonoFont());
    fe.setDrawsBackground(false);
    fe.setTextContainerInset(NSSize());

    // The editor may grow from the graphic's origin to the edit view's right edge and from the
    // graphic's top to the edit view's bottom.
    const NSRect edit = editView_->bounds();
    const NSSize largest = NSMakeSize(NSMaxX(edit) - bounds_.origin.x, NSMaxY(bounds_) - NSMinY(edit));
    if (bounds_.size.width == 0 && bounds_.size.height == 0) {
        const float size = font->pointSize();
        bounds_.origin.y -= std::floor(size / 2);
        bounds_.size = NSMakeSize(5, size);
        recalcOuterBounds();
    }
    fe.setMinSize(bounds_.size);
    fe.setMaxSize(largest);
    fe.setVerticallyResizable(true);
    fe.setFrame(editView_->convertRectFromView(bounds_, pageView_));
    lastEditingFrame_ = NSRect();
    // In the edit view before the text goes in, so that it grows downwards from its top edge there.
    editView_->addSubview(fe_);

    if (!isEmpty()) {
        fe.setHorizontallyResizable(false);
        fe.setContainerTracksWidth(true);
        fe.replaceWithRTF(richTextData_);
        if (htmlRecord_)
            insertLinks(htmlRecord_->chapterList(), fe.mutableText(), 0);
        fe.textDidChange();
    } else {
        fe.setHorizontallyResizable(true);
        fe.setContainerTracksWidth(false);
        fe.setContainerWidth(NSMaxX(edit) - bounds_.origin.x);
        fe.clearWithTypingFont(*font);
    }
    initializeFieldEditor(fe);

    fe.setDelegate(this);
    window->makeFirstResponder(fe_.get());
    fe.tryToPerform(QStringLiteral("showTextRuler"), fe_.get());
    fe.setSelectedRange({0, 0});
    freeCache();
    if (auto* page = dynamic_cast<PageViewServices*>(pageView_))
        page->cache(bounds_, true);
    services().enableChanges(pageView_);
}

void TextGraphic::resignFieldEditor()
{
    if (!fe_)
        return;
    Ref<TextGraphic> keep(this);
    services().disableChanges(pageView_);
    richTextData_ = QByteArray();
    TextEditingServices::checkEditorPlacement(fe_.get(), editView_, pageView_, GraphicName);
    NSRect redraw = extendedBounds();
    if (!fe_->string().isEmpty()) {
        RichText taken;
        taken.text() = fe_->text();
        richTextData_ = taken.RTF();
        retrieveLinksListFromText(taken);
        bounds_ = pageView_->convertRectFromView(fe_->frame(), editView_);
        recalcOuterBounds();
        redraw = NSUnionRect(redraw, extendedBounds());
    }
    Window* window = pageView_->window();
    if (window)
        window->disableFlushWindow();
    if (NSApp)
        NSApp->sendAction(QStringLiteral("hideTextRuler"), nullptr, this);
    Ref<TextView> editor = fe_;
    editor->setDelegate(nullptr);
    editor->removeFromSuperview();
    editor->setSelectedRange({0, 0});
    font_ = editor->font();
    fe_ = nullptr;
    freeCache();
    if (auto* page = dynamic_cast<PageViewServices*>(pageView_))
        page->cache(redraw, true);
    if (window) {
        window->enableFlushWindow();
        window->flushWindow();
    }
    services().enableChanges(pageView_);
}

void TextGraphic::textDidEndEditing(const Notification& notification)
{
    if (notification.object != fe_.get())
        TextEditingServices::raiseFault(GraphicName, 1);
    Ref<TextGraphic> keep(this);
    View* page = pageView_;
    Ref<Object> change = services().endEditingRecord(this, TextEditingServices::RichTextEdit, page);
    resignFieldEditor();
    if (isEmpty())
        services().removeGraphic(page, this);
    services().endRecord(change.get());
}

// The editor only grows while typing; when it shrinks, the strip it uncovers is drawn again.
void TextGraphic::textViewFrameDidChange(TextView* editor)
{
    for (const NSRect& strip : editor->stripsUncoveredSince(lastEditingFrame_))
        updateEditingViewRect(strip);
    lastEditingFrame_ = editor->frame();
}

void TextGraphic::updateEditingViewRect(NSRect rect)
{
    TextEditingServices::redrawFromPage(pageView_, editView_, rect);
}
