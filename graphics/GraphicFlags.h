#pragma once

// The bits of a graphic's three flag words, named once for Graphic and every kind below it.
struct GraphicFlags {
    // gFlags bits.
    enum GFlag {
        Selected = 0, Active = 1, Eofill = 2, IsFramed = 3, Downhill = 4, Initialized = 5,
        LinewidthSet = 6, GraySet = 7, LinejoinShift = 8, LinecapShift = 10, Fill = 12, Locked = 13,
        ArrowShift = 14,
    };
    // g2Flags bits.
    enum G2Flag {
        RotationSet = 0, BorderGraySet = 1, ColorSet = 2, BorderColorSet = 3, XscaleSet = 4, YscaleSet = 5,
        Closepath = 6, HasMiter = 7, HasFlat = 8, FlipV = 9, FlipH = 10, Hidden = 11, LayerNotZero = 12,
        DrawMode = 13, CantMove = 14, LockDrawsMinimum = 15,
    };
    // g3Flags fields (run time only).
    enum G3Flag { ScreenShift = 0, TransferShift = 5, IsSavingTiff = 10 };
};
