#pragma once
#include <QImage>
#include <QString>
#include <optional>

class Class;

// One loaded tool bundle. A bundle is an entry "Name.bundle" of the Tools folder: either a shared
// library file itself, or a folder holding the shared library "Name.so". It is opened only when the
// library, the bundle folder and the Tools folder are not group- or world-writable, belong to the user
// or to root, and the resolved library stays inside the Tools folder (so a link cannot lead out of it).
// A loaded bundle stays loaded for the whole run: its class lives in the class registry.
class ToolBundle {
public:
    // Opens the bundle at path inside toolsFolder (both absolute); on refusal answers nothing and says why.
    // Any registered principal class will do; the tool strip takes only drawing classes.
    static std::optional<ToolBundle> open(const QString& path, const QString& toolsFolder, QString* reason);
    // Whether a folder may hold bundles; says why not.
    static bool isTrustedFolder(const QString& folder, QString* reason);
    // Whether the class is a drawing class that can be made by name; says why not.
    static bool isDrawingClass(const Class* toolClass, QString* reason);

    const QString& path() const { return path_; }
    // The bundle's principal class.
    const Class* toolClass() const { return toolClass_; }
    const QImage& image() const { return image_; }

private:
    ToolBundle(QString path, const Class* toolClass, QImage image)
        : path_(std::move(path)), toolClass_(toolClass), image_(std::move(image)) {}

    QString path_;
    const Class* toolClass_;
    QImage image_;
};
