#pragma once
#include "graphics/groups/Group.h"

// A mask group: the path of component 0 (the mask) clips the other components, and is outlined in the
// group's line colour when the group is framed. The mask itself is never filled.
class ClipGroup : public Group {
    QUILLO_CLASS(ClipGroup)
public:
    static constexpr int ClassVersion = 420;

    // Group's set-up, without the outline.
    void init() override;
    QString title() const override;
    void changeUseOutline(bool flag) override;
    void drawCore() override;
};
