#include "platform/appkit/interface/InterfaceLoader.h"
#include "platform/appkit/controls/Button.h"
#include "platform/appkit/interface/InterfaceOwner.h"
#include "platform/appkit/views/Matrix.h"
#include "platform/appkit/views/Panel.h"
#include "platform/appkit/controls/TextField.h"
#include "platform/appkit/views/View.h"
#include "platform/foundation/Resources.h"
#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <algorithm>
#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QUiLoader>
#include <QWidget>
#include <memory>
#include <vector>

namespace {

// While it exists, Qt searches no plugin folder (the list is put back after).
struct NoPluginFolders {
    const QStringList folders = QCoreApplication::libraryPaths();
    NoPluginFolders() { QCoreApplication::setLibraryPaths({}); }
};

// Qt's loader of interface files without Qt Designer's widget plugins: made plainly, it loads every
// such plugin installed (one brings in Qt Quick and QML, megabytes the program never uses), though the
// files name only Qt's own widgets and the program's views. The plugin folders are hidden while it
// is made and put back at once; Qt's other plugin loaders keep what they found (a change of the folders
// only adds the ones they have not searched).
class FormLoader : private NoPluginFolders, public QUiLoader {
public:
    FormLoader() { QCoreApplication::setLibraryPaths(folders); }
};

// Makes the program's own views for the class names it knows; Qt makes the rest.
class ViewFactory : public FormLoader {
public:
    QHash<QWidget*, Ref<View>> made;

    QWidget* createWidget(const QString& className, QWidget* parent, const QString& name) override
    {
        const Class* c = Class::named(className);
        if (!c || !c->canMake() || !c->isSubclassOf(&View::staticClass())) return FormLoader::createWidget(className, parent, name);
        Ref<View> view(static_cast<View*>(c->make().get()));
        auto* control = dynamic_cast<Control*>(view.get());
        QWidget* widget = control ? control->ensureWidget() : nullptr;
        if (!widget) widget = new QWidget;  // stands in for a drawn view until the view takes its place
        widget->setParent(parent);
        widget->setObjectName(name);
        made.insert(widget, view);
        return widget;
    }
};

// How wide a label, a button or a matrix of buttons must be to show its texts whole in the font it has
// (the desktop's): zero for other widgets, and for labels that wrap.
int widthOfText(const QWidget* widget)
{
    if (widget->property("titles").isValid())  // a matrix, read before it makes its buttons
        return Matrix::widthToShowTitles(widget, widget->property("titles").toStringList(),
                                         widget->property("columns").toInt());
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return label->wordWrap() || label->text().isEmpty() ? 0 : label->sizeHint().width();
    if (qobject_cast<const QCheckBox*>(widget) || qobject_cast<const QRadioButton*>(widget))
        return static_cast<const QAbstractButton*>(widget)->sizeHint().width();
    if (auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        return button->text().isEmpty() ? 0 : Button::widthToShowTitle(button, button->text());
    }
    return 0;
}

// Places widened to their texts: a right-aligned label grows to the left (its field is on its right),
// anything else to the right, pushing what stands to its right on the same row along with it.
void growToTexts(const std::vector<QWidget*>& widgets, std::vector<QRect>& places)
{
    for (size_t i = 0; i < widgets.size(); ++i) {
        const int extra = widthOfText(widgets[i]) - places[i].width();
        if (extra <= 0) continue;
        auto* label = qobject_cast<const QLabel*>(widgets[i]);
        if (label && (label->alignment() & Qt::AlignRight)) {
            places[i].setLeft(std::max(0, places[i].left() - extra));
            continue;
        }
        const QRect before = places[i];
        places[i].setWidth(before.width() + extra);
        for (size_t j = 0; j < places.size(); ++j)
            if (j != i && places[j].left() > before.left() && places[j].top() < before.bottom()
                && places[j].bottom() > before.top())
                places[j].translate(extra, 0);
    }
}

bool isContainer(const QWidget* widget)
{
    const QByteArray name = widget->metaObject()->className();
    return name == "QWidget" || name == "QGroupBox" || name == "QFrame";
}

class Builder {
public:
    Builder(ViewFactory& factory, QWidget* root, Responder* target, OutletTable* outlets)
        : factory_(factory), root_(root), owner_(target), outlets_(outlets), height_(float(root->height()))
    {
    }

    bool build(View* content, QString* error)
    {
        std::vector<QWidget*> order;
        collect(root_, order);
        std::vector<QRect> places;
        for (QWidget* widget : order)
            places.emplace_back(widget->mapTo(root_, QPoint(0, 0)), widget->size());
        growToTexts(order, places);
        int right = root_->width();
        for (const QRect& place : places)
            right = std::max(right, place.right() + 1);
        // The content grows to hold what grew past its edge.
        if (right > root_->width()) content->setFrameSize(NSMakeSize(float(right + 8), content->frame().size.height));
        for (size_t i = 0; i < order.size(); ++i)
            if (!place(order[i], places[i], content, error)) return false;
        if (!connectViews(error)) return false;
        for (QWidget* widget : placeholders_)
            delete widget;
        return true;
    }

private:
    void collect(QWidget* parent, std::vector<QWidget*>& order)
    {
        for (QObject* child : parent->children()) {
            auto* widget = qobject_cast<QWidget*>(child);
            if (!widget || widget->isWindow()) continue;
            order.push_back(widget);
            if (!factory_.made.contains(widget) && isContainer(widget)) collect(widget, order);
        }
    }

    Ref<View> viewFor(QWidget* widget)
    {
        if (Ref<View> view = factory_.made.value(widget)) {
            auto* control = dynamic_cast<Control*>(view.get());
            if (!control || control->widget() != widget) placeholders_.push_back(widget);
            return view;
        }
        Ref<WidgetView> view;
        if (qobject_cast<QLineEdit*>(widget))
            view = makeRef<TextField>();
        else if (qobject_cast<QAbstractButton*>(widget))
            view = makeRef<Button>();
        else
            view = makeRef<WidgetView>();
        view->setWidget(widget);
        return view;
    }

    bool place(QWidget* widget, const QRect& rect, View* content, QString* error)
    {
        Ref<View> view = viewFor(widget);
        view->awakeFromInterface(widget);
        if (auto* control = dynamic_cast<Control*>(view.get()))
            if (!bindAction(control, widget, error)) return false;
        widget->setParent(nullptr);
        if (widget->property("tag").isValid()) view->setTag(widget->property("tag").toInt());
        view->setFrame(NSMakeRect(float(rect.x()), height_ - float(rect.y() + rect.height()), float(rect.width()),
                                  float(rect.height())));
        content->addSubview(view);
        const QString name = widget->objectName();
        if (!name.isEmpty()) named_.insert(name, view);
        if (auto* outlets = dynamic_cast<OutletTable*>(view.get()))
            for (const QString& outlet : outlets->outletNames())
                if (QString other = widget->property(outlet.toLatin1().constData()).toString(); !other.isEmpty())
                    connections_.push_back({outlets, outlet, other, name});
        if (outlets_ && outlets_->hasOutlet(name) && !outlets_->setOutlet(name, view.get())) {
            *error = QStringLiteral("The outlet %1 does not take a %2.").arg(name, view->className());
            return false;
        }
        return true;
    }

    // Outlets of one view to another, named by a dynamic property holding the other's object name.
    bool connectViews(QString* error)
    {
        for (const Connection& c : connections_) {
            View* other = named_.value(c.target).get();
            if (!other || !c.outlets->setOutlet(c.outlet, other)) {
                *error = QStringLiteral("The outlet %1 of %2 cannot take %3.").arg(c.outlet, c.source, c.target);
                return false;
            }
        }
        return true;
    }

    bool bindAction(Control* control, QWidget* widget, QString* error)
    {
        const QString action = widget->property("action").toString();
        if (!action.isEmpty()) control->setAction(action);
        const QStringList actions = control->actionsToBind();
        if (actions.isEmpty() || widget->property("target").toString() == QLatin1String("FirstResponder")) return true;
        for (const QString& name : actions)
            if (!owner_ || !owner_->respondsToAction(name)) {
                *error = QStringLiteral("The owner does not answer the action %1 of %2.").arg(name, widget->objectName());
                return false;
            }
        control->setTarget(owner_);
        return true;
    }

    ViewFactory& factory_;
    QWidget* root_;
    Responder* owner_;
    OutletTable* outlets_;
    float height_;
    std::vector<QWidget*> placeholders_;
    struct Connection {
        OutletTable* outlets;
        QString outlet;
        QString target;
        QString source;
    };
    std::vector<Connection> connections_;
    QHash<QString, Ref<View>> named_;
};

}

QString InterfaceLoader::pathFor(const QString& name)
{
    return Resources::pathFor(QStringLiteral("interface/%1.ui").arg(name));
}

Ref<View> InterfaceLoader::loadFile(const QString& path, InterfaceOwner* owner, QString* error, QString* title)
{
    return loadFile(path, owner, owner, error, title);
}

Ref<View> InterfaceLoader::loadFile(const QString& path, Responder* target, OutletTable* outlets, QString* error,
                                    QString* title)
{
    QString ignored;
    if (!error) error = &ignored;
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Can't open the interface file %1.").arg(path);
        return nullptr;
    }
    ViewFactory factory;
    std::unique_ptr<QWidget> root(factory.load(&file, nullptr));
    if (!root) {
        *error = QStringLiteral("The interface file %1 does not load: %2").arg(path, factory.errorString());
        return nullptr;
    }
    if (title) *title = root->windowTitle();
    Ref<View> content = makeRef<View>(NSMakeRect(0, 0, float(root->width()), float(root->height())));
    Builder builder(factory, root.get(), target, outlets);
    if (!builder.build(content.get(), error)) return nullptr;
    return content;
}

Ref<Panel> InterfaceLoader::loadPanel(const QString& name, InterfaceOwner* owner, QString* error)
{
    return loadPanel(name, owner, owner, error);
}

Ref<Panel> InterfaceLoader::loadPanel(const QString& name, Responder* target, OutletTable* outlets, QString* error)
{
    QString title;
    Ref<View> content = loadFile(pathFor(name), target, outlets, error, &title);
    if (!content) return nullptr;
    Ref<Panel> panel = makeRef<Panel>(NSMakeRect(0, 0, content->frame().size.width, content->frame().size.height));
    panel->setTitle(title);
    panel->center();  // until its owner puts it elsewhere
    for (Ref<View> view : std::vector<Ref<View>>(content->subviews())) {
        view->removeFromSuperview();
        panel->contentView()->addSubview(view);
    }
    if (outlets && outlets->hasOutlet(QStringLiteral("window"))) outlets->setOutlet(QStringLiteral("window"), panel.get());
    return panel;
}

QWidget* InterfaceLoader::loadWidget(const QString& name, QString* error)
{
    QFile file(pathFor(name));
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = QStringLiteral("Can't open the interface file %1.").arg(file.fileName());
        return nullptr;
    }
    FormLoader loader;
    QWidget* widget = loader.load(&file);
    if (!widget && error) *error = loader.errorString();
    return widget;
}
