#pragma once
#include "canvas/undo/ChangeDetail.h"
#include "graphics/AttributeTable.h"
#include <QList>

// One graphic's effect attributes before and after a paste of effects. The effect graphics' two
// switch words are saved only for effect graphics; the other attributes are read through the
// attribute protocol, which plain graphics answer with their defaults.
class PasteEffectsDetail : public ChangeDetail {
    QUILLO_CLASS(PasteEffectsDetail)
public:
    PasteEffectsDetail() = default;

    // One saved attribute: its getter and setter, and whether only effect graphics have it.
    struct Attribute {
        const char* getter;
        const char* setter;
        bool effectGraphicsOnly = false;
    };
    // In the order they are read and written; the flag words first, the pattern name last.
    static const QList<Attribute>& attributes();

    void initGraphic(Graphic* graphic, GraphicsChange* change) override;
    bool isMetaGraphic() const { return isMetaGraphic_; }
    const QList<AttributeValue>& oldValues() const { return oldValues_; }
    const QList<AttributeValue>& newValues() const { return newValues_; }

    void recordIt() override { oldValues_ = readValues(); }
    void undoIt() override;
    void redoIt() override { writeValues(newValues_); }

private:
    QList<AttributeValue> readValues() const;
    void writeValues(QList<AttributeValue> values);

    bool isMetaGraphic_ = false;
    QList<AttributeValue> oldValues_;
    QList<AttributeValue> newValues_;
};
