#pragma once
#include "canvas/undo/ChangeDetail.h"

// A detail for a record that sets one value on every graphic: it saves the graphic's value at start,
// gives it back on undo and sets the record's value again on redo. A graphic that has the record's
// value already is not expected to change.
template <typename T>
class SavedValueDetail : public ChangeDetail {
public:
    bool personalChangeExpected() const override { return current() != wanted(); }
    void recordIt() override { old_ = current(); }
    void undoIt() override { apply(old_); }
    void redoIt() override { apply(wanted()); }

protected:
    // The graphic's value, the record's, and setting one on the graphic.
    virtual T current() const = 0;
    virtual T wanted() const = 0;
    virtual void apply(T value) = 0;

private:
    T old_{};
};
