#pragma once
#include "canvas/undo/Change.h"
#include <QList>
#include <optional>

// One undo step made of every record started while it is in progress, undone last part first.
class MultipleChange : public Change {
    QUILLO_CLASS(MultipleChange)
public:
    MultipleChange() = default;
    explicit MultipleChange(const QString& name) : name_(name) {}

    // Its own name when it has one, else the last part's, else the empty string.
    QString changeName() const override;
    void setName(const std::optional<QString>& name) { name_ = name; }
    const QList<Ref<Change>>& changes() const { return changes_; }

    bool incorporateChange(Change* change) override;
    bool subsumeChange(Change* change) override;
    void finishChange() override;
    void undoChange() override;
    void redoChange() override;

private:
    Change* lastChange_ = nullptr;
    QList<Ref<Change>> changes_;
    std::optional<QString> name_;
};
