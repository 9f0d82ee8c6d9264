#pragma once

class Archiver;
class Unarchiver;

// The skew of an effect graphic: the shear (x, y), neutral at (0, 1). Its values travel in the
// graphic's crucial block, so it has no archive rows of its own.
struct EffectSkew {
    float xShear = 0;
    float yShear = 0;

    // Sets the values a new graphic starts with; the others, colours included, stay as they are.
    void takeInitialValues();
};
