#pragma once
#include "canvas/undo/SelectorDetail.h"

// A selector detail with a second colour, for records whose two colours change together.
class SelFlipColorDetail : public SelectorDetail {
    QUILLO_CLASS(SelFlipColorDetail)
public:
    SelFlipColorDetail() = default;

    void initGraphic(Graphic* graphic, GraphicsChange* change) override;

    // Both colours, read only when the graphic answers the first getter.
    void getOldValueUsing(const QString& getter, const QString& getter2);
    void getNewValueUsing(const QString& getter, const QString& getter2);
    const AttributeValue& oldValue2() const { return oldValue2_; }
    const AttributeValue& newValue2() const { return newValue2_; }

protected:
    // Always colours, whatever code the record was made with.
    int type() const override { return int(AttributeType::FlipColor); }

private:
    AttributeValue oldValue2_;
    AttributeValue newValue2_;
};
