#pragma once
#include "platform/foundation/Ref.h"

class Change;
class View;

// Brackets one recorded edit: the record starts when the scope is made and ends when it is left. When
// the edit throws, the record is abandoned instead, so the manager never waits for a record that will
// not end and goes on keeping the edits that follow.
class ChangeScope {
public:
    // The record may be null (a view that refuses undo): the scope then does nothing.
    explicit ChangeScope(Ref<Change> change, View* view = nullptr);
    ~ChangeScope() noexcept(false);
    ChangeScope(const ChangeScope&) = delete;
    ChangeScope& operator=(const ChangeScope&) = delete;

    // What starting answered: whether the edit is being recorded.
    bool recording() const { return recording_; }

private:
    Ref<Change> change_;
    int exceptionsAtStart_;
    bool recording_ = false;
};
