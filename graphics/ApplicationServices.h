#pragma once
#include "platform/foundation/Ref.h"
#include <QString>

class Object;
class InspectorServices;
class View;

// What the graphic model asks of the running application. The application sets its implementation at
// start-up; until then (and in tools without an application) a neutral stand-in answers: zoom 1, layer 0,
// no inspector.
class ApplicationServices {
public:
    virtual ~ApplicationServices() = default;

    // The current zoom of the page being edited, 1 at 100 %.
    virtual float zoom() const = 0;
    // The zoom to draw and hit-test with: 1 where the application reports none.
    float usableZoom() const
    {
        const float z = zoom();
        return z > 0 ? z : 1;
    }
    // The layer number new graphics go to.
    virtual int currentLayer() const = 0;
    // The user's library folder; with useSavePath the DefaultSavePath setting when it names a folder.
    virtual QString libraryDirectory(bool useSavePath) const = 0;
    // Whether locked graphics draw in their reduced form (the LockDrawsMinimum setting).
    virtual bool lockDrawsMinimum() const = 0;
    // Bits per pixel of the main screen.
    virtual int screenDepth() const = 0;
    // The cross cursor of the drawing tools; null where there are no cursors.
    virtual Ref<Object> crossCursor() const = 0;
    // A graphic that refuses to be created reports it here; the application drops the current tool.
    virtual void graphicNotValid() = 0;
    // The inspector panel's controller, null when there is none.
    virtual InspectorServices* inspector() const = 0;
    // Whether every open page lets its graphics drop the named pattern (they then name the default).
    virtual bool okToDeletePatternNamed(const QString&) { return true; }
    // The page view of the document that owns the main window, null when there is none.
    virtual View* mainPageView() const { return nullptr; }
    // Whether that page is drawing its selection into the selection cache (false without a page).
    virtual bool mainPageIsCacheingSelection() const { return false; }
    // Whether a GIF or JPEG is being made: a picture's own TIFF data then does not stand for its drawing.
    virtual bool isMakingWebImage() const { return false; }
    // Whether pictures are wanted with their transparency: the alpha wish while a GIF or JPEG is made,
    // else the TIFFHasAlpha setting.
    virtual bool wantsAlpha() const;

    // The application's services, or the neutral stand-in when none is set.
    static ApplicationServices& shared();
    // Sets the services (not owned); null restores the stand-in.
    static void setShared(ApplicationServices* services);
};

// The answers given while no application is running: zoom 1, layer 0, no library, no cursor, and the
// inspector controller it is given (none by default).
class NeutralApplicationServices : public ApplicationServices {
public:
    explicit NeutralApplicationServices(InspectorServices* inspector = nullptr) : inspector_(inspector) {}
    float zoom() const override { return 1; }
    int currentLayer() const override { return 0; }
    QString libraryDirectory(bool) const override { return {}; }
    bool lockDrawsMinimum() const override { return false; }
    int screenDepth() const override { return 24; }
    Ref<Object> crossCursor() const override;
    void graphicNotValid() override {}
    InspectorServices* inspector() const override { return inspector_; }

private:
    InspectorServices* inspector_;
};
