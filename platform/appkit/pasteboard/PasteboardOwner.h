#pragma once
#include <QString>

class Pasteboard;

// Who declared a pasteboard's types: it is asked for the data of a type only when someone reads it.
// An owner that goes away takes its promises with it; its types then answer no data.
class PasteboardOwner {
public:
    PasteboardOwner() = default;
    PasteboardOwner(const PasteboardOwner&) = delete;
    PasteboardOwner& operator=(const PasteboardOwner&) = delete;
    virtual ~PasteboardOwner();

    // Puts the data of `type` on the pasteboard with setData, or nothing when it cannot.
    virtual void provideData(Pasteboard* pasteboard, const QString& type) = 0;
    // Another owner has declared types on the pasteboard.
    virtual void pasteboardChangedOwner(Pasteboard*) {}
};
