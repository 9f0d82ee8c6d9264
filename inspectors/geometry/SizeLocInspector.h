#pragma once
#include "graphics/InspectorServices.h"
#include "inspectors/effects/EffectInspector.h"
#include <optional>

class Change;
class Matrix;

// The size and location inspector ("Nudge"): the selected graphic's width, height, x and distance from
// the top of the page in the application's length unit, typed or nudged. Every change is one record.
class SizeLocInspector : public EffectInspector, public InspectorNudger {
    QUILLO_CLASS(SizeLocInspector)
public:
    SizeLocInspector();
    ~SizeLocInspector() override;

    QString inspectorName() const override { return QStringLiteral("Nudge"); }
    void finalInit() override;
    void loadInspector(const QList<Graphic*>& selection, GraphicView* view) override;
    void takeValuesFromGXG(Graphic* graphic) override;
    void loadValuesIntoGXG(Graphic*) override {}
    void loadBoundsOf(Graphic* graphic, GraphicView* view);
    void loadBounds(const NSRect& rect) override;

    // The field's number in points; none when it is no number or not finite once converted.
    std::optional<float> pointsFrom(TextField* field) const;
    // What a field may set: a place, or a size of at least one point; both within the geometry bound.
    enum class Measure { Place, Size };
    // The field's number in points when the field may set it; otherwise none, and the field shows the
    // stored value again (with the reason told, for a number refused).
    std::optional<float> acceptedPoints(TextField* field, Measure measure);
    // The points of one nudge: 1, or with Extra_Precise 0.5 (0.25 with Alternate).
    static float nudgeStep(unsigned modifierFlags);

    void nudgeSize(Object* sender);
    void nudgeLoc(Object* sender);
    void setWidthDimension(Object* sender = nullptr);
    void setHeightDimension(Object* sender = nullptr);
    void setDimension(Object* sender = nullptr);
    void setXOrigin(Object* sender = nullptr);
    void setYOrigin(Object* sender = nullptr);
    void setOrigin(Object* sender = nullptr);

    TextField* originX() const { return originX_.get(); }
    TextField* originY() const { return originY_.get(); }
    TextField* sizeW() const { return sizeW_.get(); }
    TextField* sizeH() const { return sizeH_.get(); }
    Matrix* sizeNudgeMatrix() const { return sizeNudgeMatrix_.get(); }
    Matrix* locNudgeMatrix() const { return locNudgeMatrix_.get(); }

protected:
    // Makes the record, sends the setter with the value to every selected graphic and ends the record.
    void perform(Ref<Change> change, const char* setter, const AttributeValue& value);
    // The fields again for the view's selected graphic.
    void reloadBounds();

private:
    void showIn(TextField* field, float points);
    void showStoredValueIn(TextField* field);
    void refuse(const QString& reason);
    // Whether the field shows something other than what the inspector put there.
    bool edited(const TextField* field) const;
    NSPoint nudgeVector(Object* sender) const;
    float viewHeight() const;

    NSRect oldBounds_ = NSMakeRect(0, 0, 0, 0);
    Ref<TextField> originX_;
    Ref<TextField> originY_;
    Ref<TextField> sizeW_;
    Ref<TextField> sizeH_;
    Ref<Matrix> sizeNudgeMatrix_;
    Ref<Matrix> locNudgeMatrix_;
    QHash<const TextField*, QString> shown_;
};
