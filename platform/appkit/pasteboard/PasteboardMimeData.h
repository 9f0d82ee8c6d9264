#pragma once
#include <QMimeData>
#include <QPointer>

class Pasteboard;

// The contents of a pasteboard as Qt mime data, for the system clipboard and for drags. Data is asked of
// the pasteboard (and so of its owner) only when a reader wants a format, and only while the pasteboard
// still holds the declaration this was made for.
class PasteboardMimeData : public QMimeData {
    Q_OBJECT
public:
    PasteboardMimeData(Pasteboard* pasteboard, int changeCount);

    QStringList formats() const override;
    bool hasFormat(const QString& mimeType) const override;
    bool isCurrent() const;
    Pasteboard* pasteboard() const { return pasteboard_; }

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    Pasteboard* pasteboard_;  // pasteboards live as long as the process
    int changeCount_;
};
