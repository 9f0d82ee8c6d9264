#pragma once
#include "canvas/undo/GraphicsChange.h"

// Graphics made from one source graphic (outlines, the pieces of a split path): undo puts the source
// back at its index, redo puts the made graphics there instead, in their made order.
class OneToManyChange : public GraphicsChange {
    QUILLO_CLASS(OneToManyChange)
public:
    explicit OneToManyChange(GraphicView* view);
    ~OneToManyChange() override;

    const Class* changeDetailClass() const override;
    void saveBeforeChange() override;
    void undoDetails() override;
    void redoDetails() override;

    // Adds the graphics to the made ones; may be told several times.
    void noteComponents(const QList<Ref<Graphic>>& graphics);
    const QList<Ref<Graphic>>& madeGraphics() const { return madeGraphics_; }

    void listKeptGraphics(QList<const Graphic*>& kept) const override;

protected:
    void removeMadeGraphics();
    // Inserts the made graphics at the index, the last first, so that they stand there in made order.
    void insertMadeGraphicsAt(int index);

    QList<Ref<Graphic>> madeGraphics_;
};
