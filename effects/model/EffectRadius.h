#pragma once

class Archiver;
class Unarchiver;

// The radius of a radial effect graphic, which is also the arc radius and the round box's corner radius.
struct EffectRadius {
    float radius = 0;

    // Sets the values a new graphic starts with; the others, colours included, stay as they are.
    void takeInitialValues();
    void writeRows(Archiver& coder) const;
    void readRows(Unarchiver& coder, int version);
};
