#pragma once

class Class;

// What the pages and their undo records ask of the running application: the current tool, text edit
// mode and the main document's print scaling. The application sets its implementation at start-up;
// until then a neutral stand-in answers: no current tool, scaling factor 1.
class CanvasServices {
public:
    virtual ~CanvasServices() = default;

    // The drawing class of the selected tool, null for the selection arrow.
    virtual const Class* currentGraphic() const = 0;
    virtual void setCurrentGraphic(const Class* graphicClass) = 0;
    // Text editing: 0 for rich text, 1 for a text effect.
    virtual void startEditMode(int typeOfGraphic) = 0;
    virtual void endEditMode() = 0;
    // The scaling factor of the main window's document's print info (1 when none).
    virtual float printScalingFactor() const = 0;
    // TIFF output: the bit depth asked for (0 for the screen's) and whether it keeps transparency.
    virtual int bitDepth() const { return 0; }
    virtual bool wantsAlpha() const { return false; }

    // The application's services, or the neutral stand-in when none is set.
    static CanvasServices& shared();
    // Sets the services (not owned); null restores the stand-in.
    static void setShared(CanvasServices* services);
};
