#pragma once
#include "canvas/undo/GraphicsChange.h"
#include "graphics/AttributeTable.h"

// The undo record of one attribute of the selected graphics, named by getter, setter, value type code
// and English name. At start each graphic's value is read through the getter; undo reads the value the
// edit set, then hands the setter the old one; redo hands it the value read at undo. Graphics that do
// not answer the getter keep a zero value; those that do not answer the setter are left alone.
class SelectorChange : public GraphicsChange {
    QUILLO_CLASS(SelectorChange)
public:
    SelectorChange(GraphicView* view, const QString& getter, const QString& setter, int type, const QString& name);
    // The same record over one graphic of the page, selected or not.
    SelectorChange(GraphicView* view, Graphic* graphic, const QString& getter, const QString& setter, int type,
                   const QString& name);

    int type() const { return type_; }
    const QString& name() const { return name_; }
    const QString& getSelector() const { return getSelector_; }
    const QString& setSelector() const { return setSelector_; }

    // The stored name looked up in the undo names table, anew each time.
    QString changeName() const override { return localizedOperationName(name_); }
    // A value detail for codes 1 to 11, none for any other code.
    const Class* changeDetailClass() const override;
    void saveBeforeChange() override;
    void undoDetails() override;
    void redoDetails() override;

protected:
    int type_;
    QString name_;
    QString getSelector_;
    QString setSelector_;
};
