#pragma once
#include "canvas/undo/Change.h"
#include "platform/appkit/text/ParagraphStyleEdit.h"

class TextGraphic;

// A change of the indents or tab stops of a text's paragraphs made on its ruler while it is edited.
// It is undone and redone in the text's editor: the records of the editing around it put the editor
// back before this one is reached.
class ParagraphStyleChange : public Change {
    QUILLO_CLASS(ParagraphStyleChange)
public:
    ParagraphStyleChange(TextGraphic* text, const QString& name, const ParagraphStyleEdit& edit);
    ~ParagraphStyleChange() override;

    QString changeName() const override { return localizedOperationName(name_); }
    void undoChange() override;
    void redoChange() override;

    void listKeptGraphics(QList<const Graphic*>& kept) const override;

private:
    void apply(const QList<TextAttributes>& styles, const TextAttributes& typing);

    Ref<TextGraphic> text_;
    QString name_;
    ParagraphStyleEdit edit_;
};
