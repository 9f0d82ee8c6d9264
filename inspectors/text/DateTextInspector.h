#pragma once
#include "inspectors/effects/EffectInspector.h"

class Button;

// The date inspector: a date's format (or the unformatted form, -2), its alignment and whether it
// updates itself. Its edits mark the document edited but make no record.
class DateTextInspector : public EffectInspector {
    QUILLO_CLASS(DateTextInspector)
public:
    static constexpr int Unformatted = -2;

    DateTextInspector();

    void takeValuesFromGXG(Graphic* graphic) override;
    void loadValuesIntoGXG(Graphic* graphic) override;
    void setMatrixes(int formatTag);
    void setFormatMatrix(Matrix* matrix);

    void setIsUpdating(Object* sender = nullptr);
    void changeFormat(Object* sender = nullptr);
    void changeIsFormatted(Object* sender = nullptr);
    void changeAlignment(Object* sender);

    Button* updatingFixedSwitch() const { return updatingFixedSwitch_.get(); }
    Matrix* formatMatrix() const { return formatMatrix_.get(); }
    Button* isFormattedSwitch() const { return isFormattedSwitch_.get(); }
    Matrix* alignMatrix() const { return alignMatrix_.get(); }

    void finalInit() override;

private:
    int oldFormatTag_ = 0;
    Ref<Button> updatingFixedSwitch_;
    Ref<Matrix> formatMatrix_;
    Ref<Button> isFormattedSwitch_;
    Ref<Matrix> alignMatrix_;
};
