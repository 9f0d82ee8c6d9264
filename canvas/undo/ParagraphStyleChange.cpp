/*
 * Undoes and redoes a paragraph style edit by handing the saved styles, before or after, to the
 * text's field editor. Both directions go through apply and then to the base class.
 */
#include "canvas/undo/ParagraphStyleChange.h"
#include "graphics/text/TextGraphic.h"
#include "platform/appkit/text/TextView.h"

QUILLO_DEFINE_ABSTRACT_CLASS(ParagraphStyleChange, Change)

ParagraphStyleChange::ParagraphStyleChange(TextGraphic* text, const QString& name, const ParagraphStyleEdit& edit)
    : text_(text), name_(name), edit_(edit)
{
}

ParagraphStyleChange::~ParagraphStyleChange() = default;

void ParagraphStyleChange::apply(const QList<TextAttributes>& styles, const TextAttributes& typing)
{
    // The styles start at the edit's first paragraph. Without a field editor nothing is set, but
    // the base class's undo or redo still runs.
    if (TextView* editor = text_->fieldEditor())
        editor->setParagraphStyles(edit_.firstParagraph, styles, typing);
}

void ParagraphStyleChange::undoChange()
{
    apply(edit_.before, edit_.typingBefore);
    Change::undoChange();
}

void ParagraphStyleChange::redoChange()
{
    apply(edit_.after, edit_.typingAfter);
    Change::redoChange();
}

void ParagraphStyleChange::listKeptGraphics(QList<const Graphic*>& kept) const
{
    kept.append(text_.get());
}
