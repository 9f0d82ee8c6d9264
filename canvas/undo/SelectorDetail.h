#pragma once
#include "canvas/undo/ChangeDetail.h"
#include "graphics/AttributeTable.h"

// One graphic's old and new value of a selector change, held as the record's type code says: an
// integer, a float, a boolean, a colour, a size, a point, a rectangle, a byte string, an object or a
// string. Values read through pointer getters are copied; setters that take a pointer are handed the
// address of the detail's copy.
class SelectorDetail : public ChangeDetail {
    QUILLO_CLASS(SelectorDetail)
public:
    SelectorDetail() = default;

    void initGraphic(Graphic* graphic, GraphicsChange* change) override;
    // A group that does not answer the record's getter has no value of its own: its components'
    // values are kept instead.
    bool useNestedDetails() const override;

    // Store the graphic's current value, only when it answers the getter.
    void getOldValueUsing(const QString& getter);
    void getNewValueUsing(const QString& getter);
    const AttributeValue& oldValue() const { return oldValue_; }
    const AttributeValue& newValue() const { return newValue_; }

    // The value in the form the type code stores; an absent value gives the code's zero value.
    static AttributeValue storedAs(int type, const AttributeValue& value);

protected:
    // The record's type code.
    virtual int type() const;
    bool readValue(const QString& getter, AttributeValue& into) const;

private:
    AttributeValue oldValue_;
    AttributeValue newValue_;
};
