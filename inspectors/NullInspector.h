#pragma once
#include "inspectors/InspectorGV.h"

class Button;

// The inspector of an empty bay: a blank view whose name, the panel title, is a single space.
class NullInspector : public InspectorGV {
    QUILLO_CLASS(NullInspector)
public:
    NullInspector();
    void setBlankButton(Button* button);
    QString inspectorName() const override { return Name; }
    bool isDirty() const { return false; }
    static inline const QString Name = QStringLiteral(" ");

private:
    Ref<Button> blankButton_;
};
