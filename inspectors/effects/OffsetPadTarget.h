#pragma once

// What an offset pad tells the inspector that owns it: the offset in whole points while the pad is
// dragged, and once more, to be recorded as a change, when it is let go.
class OffsetPadTarget {
public:
    virtual void updateOffsets(float x, float y) = 0;
    virtual void changeOffsets(float x, float y) = 0;

protected:
    ~OffsetPadTarget() = default;
};
