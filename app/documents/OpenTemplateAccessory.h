#pragma once
#include "app/controls/RadioMatrix.h"
#include "app/printing/VDPanelAccessory.h"

// The accessory of the panels that open or save templates: which template folder the panel shows (tag 0
// the user's, 1 the shared one), and on the open panel a button for a plain document instead.
class OpenTemplateAccessory : public VDPanelAccessory {
    QUILLO_CLASS(OpenTemplateAccessory)
public:
    // The one shared instance, made and loaded on first use.
    static OpenTemplateAccessory& shared();
    // A new instance loaded from the interface file of the given name (for subclasses).
    template <class T>
    static T* newChild(const QString& name);

    RadioMatrix& pathMatrix() { return pathMatrix_; }
    // The folder of the selected tag; the panel showing the view goes there.
    void changeTemplatePath(int tag);
    void updatePath() { changeTemplatePath(pathMatrix_.selectedTag()); }
    const QString& currentPath() const { return currentPath_; }
    // No file: the application is told and the panel stops, so that a plain document is made.
    void justOpenANewOne();

protected:
    void connectControls();

private:
    RadioMatrix pathMatrix_;
    QString currentPath_;
};

// The Save To Template panel's accessory: the same choice in an interface file of its own.
class SaveTemplateAccessory : public OpenTemplateAccessory {
    QUILLO_CLASS(SaveTemplateAccessory)
public:
    static SaveTemplateAccessory& instance();
};

template <class T>
T* OpenTemplateAccessory::newChild(const QString& name)
{
    auto* accessory = new T();
    accessory->retain();
    if (accessory->loadInterface(name))
        accessory->connectControls();
    return accessory;
}
