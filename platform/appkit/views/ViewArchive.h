#pragma once

class Archiver;
class Unarchiver;
class View;

// The part of an archived view that the platform's own classes write before a subclass's values:
// the responder part ("@": the next responder) and the view part: an "i" flags word, one group
// "@@@@ffffffff" (subviews, two objects, the dragged types, the frame and the bounds), then four "@"
// groups (superview, two objects, the content view).
//
// Views here are light objects of our own, so only the geometry travels: this writer puts nil in every
// object slot and the autoresizing mask in the flags word; the reader takes the frame and the bounds and
// reads past the rest. The layout is taken to be the same for every stored version of the view class.
class ViewArchive {
public:
    // Frames and bounds beyond this extent, or not finite, are damage.
    static constexpr float MaxExtent = 1.0e6f;

    static void encodeViewPart(Archiver& coder, const View& view);
    // A frame may be up to frameScale times MaxExtent: a page's frame is its size times its zoom.
    static void decodeViewPart(Unarchiver& coder, View& view, float frameScale = 1);
};
