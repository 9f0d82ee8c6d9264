/*
 * Declares an undo record with two optional titles of one page, which the save methods fill and
 * undo and redo put back through apply.
 */
#pragma once
#include "canvas/undo/Change.h"
#include <optional>

class GraphicView;

// A change of a page's title; an empty title is kept as no title.
class ViewNameChange : public Change {
    QUILLO_CLASS(ViewNameChange)
public:
    explicit ViewNameChange(GraphicView* view) : graphicView_(view) {}

    QString changeName() const override { return localizedOperationName(QStringLiteral("Page Name")); }
    void saveBeforeChange() override { oldTitle_ = currentTitle(); }
    void saveAfterChange() override { newTitle_ = currentTitle(); }
    void undoChange() override;
    void redoChange() override;

private:
    std::optional<QString> currentTitle() const;
    void apply(const std::optional<QString>& title);

    // Not owned: the page has to live as long as this record can be undone or redone.
    GraphicView* graphicView_;
    std::optional<QString> oldTitle_;
    std::optional<QString> newTitle_;
};
