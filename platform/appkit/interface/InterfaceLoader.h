#pragma once
#include "platform/foundation/Geometry.h"
#include "platform/foundation/Ref.h"
#include <QString>

class InterfaceOwner;
class OutletTable;
class Panel;
class Responder;
class View;
class QWidget;

// Loads the interface files of resources/interface: Qt Designer files laid out with fixed geometry (no
// layouts). Every widget becomes a view of one flat content view, at its place with y up: the program's
// own controls and views by their class names, line edits as text fields, buttons as buttons, anything
// else as a widget view. Objects whose names are outlets of the owner are set into them; a control's
// dynamic property "action" names the owner's action it sends (a "target" of "FirstResponder" sends it
// up the responder chain instead), and "tag" sets its tag. A view with outlets of its own (a slider's
// field) takes the object named by the dynamic property of the outlet's name. A file that does not load, an outlet given
// an object of the wrong kind or an action the owner does not answer is an error, and nothing is made.
class InterfaceLoader {
public:
    // The content view, or null with the reason in `error`.
    static Ref<View> loadFile(const QString& path, InterfaceOwner* owner, QString* error,
                              QString* title = nullptr);
    // The same for an owner whose actions and outlets are answered by two of its parts.
    static Ref<View> loadFile(const QString& path, Responder* target, OutletTable* outlets, QString* error,
                              QString* title = nullptr);
    // A panel holding the contents of resources/interface/<name>.ui, titled as the file says; its outlet
    // "window" is set to the panel.
    static Ref<Panel> loadPanel(const QString& name, InterfaceOwner* owner, QString* error);
    static Ref<Panel> loadPanel(const QString& name, Responder* target, OutletTable* outlets, QString* error);
    static QString pathFor(const QString& name);
    // The accessory views of the platform's panels are Qt widgets: resources/interface/<name>.ui made
    // as the widgets it names (layouts kept), for the caller to own; null with the reason in `error`.
    static QWidget* loadWidget(const QString& name, QString* error);
};
