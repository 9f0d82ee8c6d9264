#pragma once
#include "canvas/undo/ChangeDetail.h"
#include <QString>

// Whether its graphic uses a pattern and the pattern's name, before the edit and, once undone, after it.
// A null name stands for a graphic that had none.
class PatternDetail : public ChangeDetail {
    QUILLO_CLASS(PatternDetail)
public:
    PatternDetail() = default;

    void recordIt() override;
    void undoIt() override;
    void redoIt() override;

private:
    bool oldUsePattern_ = false;
    bool newUsePattern_ = false;
    QString oldPattern_;
    QString newPattern_;
};
