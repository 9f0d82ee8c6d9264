#pragma once

class Graphic;
class Object;

// What effect graphics and text effects ask of the inspector panel's controller. The inspector
// subsystem's controller implements it and sets itself here when it is made; until then nothing
// answers, and the graphics do without: no inspector, no values taken. A new effect
// graphic becomes the current one, takes the panel's current effect settings, and then has the
// inspectors shown for it.
class EffectInspectorServices {
public:
    virtual ~EffectInspectorServices() = default;

    virtual void setCurrGXG(Graphic*) {}
    virtual void loadValuesIntoGXG(Graphic*) {}
    virtual void setInspectorsOf(Graphic*) {}
    virtual Object* findFirstAppropriateInspectorFor(Graphic*) { return nullptr; }
    virtual Object* findSecondAppropriateInspectorFor(Graphic*) { return nullptr; }
    virtual Object* objectRadiusInspector() { return nullptr; }
    virtual Object* radiusObj() { return nullptr; }
    virtual Object* roseObj() { return nullptr; }
    virtual Object* fontKern() { return nullptr; }
    // A text effect's font size changed to the given points.
    virtual void updateFontSize(float) {}
    // Editing a text effect in place: the text inspector is shown, the panel shows the effect's values,
    // and when editing ends the panel's values go to the selection.
    virtual void hideShowFontKern(Object*) {}
    virtual void takeValuesFromGXG(Graphic*) {}
    virtual void loadValues() {}

    // The controller the graphics ask, null when none is set.
    static EffectInspectorServices* shared();
    // Sets it (not owned); null leaves the graphics without one.
    static void setShared(EffectInspectorServices* services);
};
