/*
 * Stands between the program's requests for alerts and panels and the presenter that shows them.
 * The public run methods call their protected counterparts and settle what comes back: an accepted
 * open or save panel has at least one path, and an accepted print panel names a file or a printer.
 * The current presenter and the package extensions are shared by the whole process. The presenter
 * is kept as a bare pointer, so it must outlive its use, and NSRunAlertPanel raises an exception
 * if none is set.
 */
#include "platform/appkit/presenters/Presenter.h"
#include "platform/appkit/Application.h"
#include "platform/foundation/Exception.h"
#include <QFileInfo>
#include <QVariant>
#include <QWidget>

namespace {
Presenter* currentPresenter = nullptr;

Presenter& required()
{
    if (!currentPresenter)
        Exception::raise(Exception::InternalInconsistency, QStringLiteral("No presenter has been set"));
    return *currentPresenter;
}
}

Presenter* Presenter::current()
{
    return currentPresenter;
}

void Presenter::setCurrent(Presenter* presenter)
{
    currentPresenter = presenter;
}

int Presenter::runAlert(const AlertRequest& request)
{
    AlertRequest r = request;
    if (r.defaultButton.isEmpty()) r.defaultButton = QStringLiteral("OK");
    return presentAlert(r);
}

PanelAnswer Presenter::runOpenPanel(const OpenPanelRequest& request)
{
    PanelAnswer answer = presentOpenPanel(request);
    // The limit holds whatever the presenter returns: paths {a, b} become {a} when only one was
    // allowed.
    if (!request.allowsMultipleSelection && answer.paths.size() > 1) answer.paths = QStringList{answer.paths.first()};
    if (answer.ok && answer.paths.isEmpty()) answer.ok = false;
    return answer;
}

PanelAnswer Presenter::runSavePanel(const SavePanelRequest& request)
{
    PanelAnswer answer = presentSavePanel(request);
    if (answer.paths.isEmpty()) answer.ok = false;
    if (!answer.ok) return PanelAnswer::cancelled();
    // The type is asked for again after the panel has closed, because the accessory may have
    // changed it meanwhile.
    return PanelAnswer::chose({withRequiredType(answer.paths.first(), request.effectiveFileType())});
}

QString SavePanelRequest::effectiveFileType() const
{
    // A valid but empty property still overrides requiredFileType, and then no extension is added.
    const QVariant chosen = accessory ? accessory->property("requiredFileType") : QVariant();
    return chosen.isValid() ? chosen.toString() : requiredFileType;
}

namespace {
QStringList& packageTypes()
{
    static QStringList types;
    return types;
}
}

void Presenter::setDocumentPackageTypes(const QStringList& extensions)
{
    packageTypes() = extensions;
}

bool Presenter::isDocumentPackage(const QString& path)
{
    const QFileInfo info(path);
    return info.isDir() && packageTypes().contains(info.suffix(), Qt::CaseInsensitive);
}

QString Presenter::withRequiredType(const QString& path, const QString& type)
{
    // For the type "rtf", "note.RTF" stays as it is, while "note.txt" becomes "note.txt.rtf": an
    // extension is added, never replaced.
    if (type.isEmpty() || QFileInfo(path).suffix().compare(type, Qt::CaseInsensitive) == 0) return path;
    return path + QLatin1Char('.') + type;
}

PrintPanelAnswer Presenter::runPrintPanel(const PrintPanelRequest& request)
{
    PrintPanelAnswer answer = presentPrintPanel(request);
    if (answer.ok && answer.toFile && answer.path.isEmpty()) answer.ok = false;
    if (answer.ok && !answer.toFile && answer.printer.isEmpty()) answer.ok = false;
    return answer.ok ? answer : PrintPanelAnswer::cancelled();
}

int Presenter::runPageLayout(const PageLayoutRequest& request)
{
    // Any code other than 1 counts as Cancel.
    return presentPageLayout(request) == 1 ? 1 : 0;
}

bool Presenter::runAccessoryPanel(const QString& title, QWidget* accessory)
{
    return presentAccessoryPanel(title, accessory);
}

int Presenter::runModalForWindow(Window* window)
{
    return presentModal(window);
}

int Presenter::runSessionUntilStopped(Window* window, const std::function<void()>& started)
{
    if (!NSApp) Exception::raise(Exception::InternalInconsistency, QStringLiteral("A modal run needs the application object"));
    ModalSession* session = NSApp->beginModalSession(window);
    int code = NSRunContinuesResponse;
    // The session is ended on both ways out: after a stop code, and when `started` or the run
    // throws, before the exception goes on to the caller.
    try {
        if (started) started();
        while ((code = NSApp->runModalSession(session)) == NSRunContinuesResponse) NSApp->waitForModalInput();
    } catch (...) {
        NSApp->endModalSession(session);
        throw;
    }
    NSApp->endModalSession(session);
    return code;
}

int NSRunAlertPanel(const QString& title, const QString& message, const QString& defaultButton,
                    const QString& alternateButton, const QString& otherButton)
{
    return required().runAlert({title, message, defaultButton, alternateButton, otherButton});
}
