/*
 * Gives ManyToOneChange a name for joined paths; the swap of sources and joined path is all
 * inherited.
 */
#pragma once
#include "canvas/undo/ManyToOneChange.h"

// Joining two paths into one.
class JoinPathsChange : public ManyToOneChange {
    QUILLO_CLASS(JoinPathsChange)
public:
    explicit JoinPathsChange(GraphicView* view) : ManyToOneChange(view) {}

    QString changeName() const override { return localizedOperationName(QStringLiteral("Join Paths")); }
};
