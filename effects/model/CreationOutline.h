#pragma once

class DrawContext;
class EffectAttributes;

// How an effect graphic strokes its path while it is created or resized, and when it is locked and the
// locked graphics draw only their minimum: grey at width 0 when so locked; else with an outline the
// neon's end colour and width, or without neon the line colour and width; else black at width 0.
class CreationOutline {
public:
    // Sets the colour and line width of the stroke on the context.
    static void apply(const EffectAttributes& graphic, DrawContext& ctx);
};
