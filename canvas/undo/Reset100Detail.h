#pragma once
#include "canvas/undo/ChangeDetail.h"

// A graphic's x and y scale, rotation and flips before the reset and, at undo, after it.
class Reset100Detail : public ChangeDetail {
    QUILLO_CLASS(Reset100Detail)
public:
    Reset100Detail() = default;

    void recordIt() override;
    void undoIt() override;
    void redoIt() override;

private:
    struct Transform {
        float xscale = 1, yscale = 1, rotation = 0;
        bool hFlip = false, vFlip = false;
    };
    Transform read() const;
    void apply(const Transform& transform);

    Transform old_;
    Transform new_;
};
