/*
 * Runs typing, cut, paste and delete through edit, which compares the text before and after and
 * reports to the code window's controller only when it differs. Dropped files take another path:
 * draggingEntered accepts them by their names, and concludeDragOperation has the controller load
 * the first one that it can.
 */
#include "console/PSText.h"
#include "console/ZadDocument.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/pasteboard/Pasteboard.h"
#include "platform/appkit/views/Window.h"
#include "platform/dps/DrawContext.h"

QUILLO_DEFINE_CLASS(PSText, TextView)

PSText::PSText(NSRect frame) : TextView(frame)
{
    registerForDraggedTypes({NSFilenamesPboardType});
    addAction(QStringLiteral("cut"), [this](Object*) { edit([this] { cut(); }); });
    addAction(QStringLiteral("paste"), [this](Object*) { edit([this] { paste(); }); });
    addAction(QStringLiteral("delete"), [this](Object*) { edit([this] { deleteSelection(); }); });
}

void PSText::edit(const std::function<void()>& change)
{
    // Comparing the whole text keeps a key that only moves the caret, or a cut with nothing
    // selected, from counting as an edit.
    const QString before = string();
    change();
    if (codeWindow_ && string() != before) codeWindow_->textDidEdit();
}

void PSText::drawRect(NSRect rect)
{
    DrawContext* context = DrawContext::current();
    if (!context) return;
    // Smoothing is a screen setting: a printer's interpreter has no such operator and stops on it.
    if (!context->isDrawingToScreen()) {
        TextView::drawRect(rect);
        return;
    }
    // The earlier setting is put back afterwards, so that later drawing in the same context is not
    // smoothed by accident.
    const bool smoothed = context->antialias();
    context->setantialias(true);
    TextView::drawRect(rect);
    context->setantialias(smoothed);
}

void PSText::keyDown(Event* event)
{
    edit([this, event] { TextView::keyDown(event); });
}

void PSText::insertText(const QString& text)
{
    edit([this, &text] { TextView::insertText(text); });
}

unsigned PSText::draggingEntered(DraggingInfo* info)
{
    const QStringList names = info->draggingPasteboard()->propertyListForType(NSFilenamesPboardType);
    // A drag without file names is turned down only here; the later drag methods agree without
    // looking at the pasteboard.
    return names.isEmpty() ? NSDragOperationNone : NSDragOperationCopy;
}

bool PSText::loadFirstReadable(const QStringList& paths)
{
    if (!codeWindow_) return false;
    for (const QString& path : paths)
        if (codeWindow_->loadTextFromFile(path)) return true;
    return false;
}

void PSText::concludeDragOperation(DraggingInfo* info)
{
    loadFirstReadable(info->draggingPasteboard()->propertyListForType(NSFilenamesPboardType));
    // The window comes forward whether or not a file was loaded.
    if (window()) window()->makeKeyAndOrderFront();
    if (NSApp) NSApp->updateWindows();
}
