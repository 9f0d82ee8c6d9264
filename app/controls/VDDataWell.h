#pragma once
#include "platform/appkit/views/View.h"
#include <QImage>
#include <QList>
#include <QString>

class Pasteboard;

// The owner of a well that loads the files dropped on it.
class DataWellMaster {
public:
    virtual ~DataWellMaster() = default;
    virtual bool loadTheFile(const QString& path) = 0;
};

// A data well: a small square from which the user drags data out of the program as a file. A press
// writes the data of the current type into a new temporary file and drags that file's name; the icon
// shows the type. The framework's well has no types of its own: a product well gives the icons and
// writes the data.
class VDDataWell : public View {
    QUILLO_CLASS(VDDataWell)
public:
    VDDataWell() = default;
    explicit VDDataWell(NSRect frame, Object* owner = nullptr) : View(frame), master_(owner) {}

    // The owner that loads files dropped on the well.
    Object* master() const { return master_; }

    int dataType() const { return dataMode_; }
    // Shows the type; an index outside the icons is logged and ignored.
    void switchToDataType(int index);
    // The next type, after the last the first.
    void advanceState();
    // No type: a press does nothing.
    void clear();
    QImage currentImage() const;
    // The picture a drag out of the well shows: the current type's icon here.
    virtual QImage dragImage() const { return currentImage(); }
    bool isDragging() const { return isDragging_; }
    int numberOfTypes() const { return int(imageList_.size()); }

    // The first free path "<path without extension>_<n>.<extension>", n from 1, made at once (empty and
    // private) so that no other file can take it before the data is written; kept as the temporary name.
    virtual QString nextUniqueNameUsing(const QString& path);
    QString tempFileName() const { return tempName_; }

    // Writes the data of the current type and puts it on the pasteboard; the framework's well has none.
    virtual bool copyDataTo(Pasteboard*) { return false; }
    virtual bool acceptsExtension(const QString&) { return false; }
    // Logs the path and passes it to the master when it loads files; NO without one.
    virtual bool loadTheFile(const QString& path);

    void drawRect(NSRect rect) override;
    bool acceptsFirstMouse(Event*) override { return true; }
    void mouseDown(Event* event) override;
    virtual unsigned draggingSourceOperationMaskForLocal(bool local) const;

protected:
    // The icons of the types, in type order; a product well fills them when it is made.
    QList<QImage> imageList_;
    // Called once a press ended, whether or not it dragged.
    virtual void pressEnded() {}

private:
    Object* master_ = nullptr;  // not retained
    int dataMode_ = -1;
    bool isDragging_ = false;
    QString tempName_;
};
