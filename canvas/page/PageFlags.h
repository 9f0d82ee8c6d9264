#pragma once

// The flag bits a page keeps: what its selection holds, how it draws and snaps, what the current drag
// allows, and whether it stores guides and layers. The page archive stores the first seven and the
// last two; the rest live only while the program runs.
struct PageFlags {
    bool groupInSlist = false;
    bool cacheing = false;
    bool suspendLinkUpdate = false;
    bool showGrid = false;
    bool locked = false;
    bool gridDisabled = false;
    bool readAnotherFlag = false;
    bool selectAll = false;
    bool dragCopyOk = false;
    bool dragLinkOk = false;
    bool serviceActsOnSelection = false;
    bool isZooming = false;
    bool hasFXFile = false;
    bool isCacheingSelection = false;
    bool hasGuides = false;
    bool hasLayers = false;
};
