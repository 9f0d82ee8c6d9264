/*
 * Shows alerts and panels as modal Qt dialogs and turns their outcome into Presenter's answers.
 * Alerts and the open and save panels hold a ModeScope for the modal panel mode while their dialog
 * exists; print, page layout and accessory panels are handed to PrintDialogs, and modal windows to
 * Presenter's session loop. Local helpers complete a saved name with its extension, lend the
 * caller's accessory to a dialog and widen an alert to fit its title.
 */
#include "platform/appkit/presenters/QtPresenter.h"
#include "platform/appkit/presenters/DocumentFileDialog.h"
#include "platform/appkit/events/ModeScope.h"
#include "platform/appkit/printing/PrintDialogs.h"
#include "platform/foundation/StringTable.h"
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QEvent>

namespace {
// All types share one filter: {"rtf", "txt"} gives "*.rtf *.txt".
QString nameFilter(const QStringList& types)
{
    QStringList patterns;
    for (const QString& type : types) patterns << QStringLiteral("*.") + type;
    return patterns.join(QLatin1Char(' '));
}

// The save dialog gives a chosen name the required extension before it accepts it, so that the question
// whether to replace a file names the file that will be written.
class SaveDialog : public DocumentFileDialog {
public:
    SaveDialog(const QString& title, const QString& directory, const QString& requiredType)
        : DocumentFileDialog(title, directory, QFileDialog::AcceptSave)
    {
        setFileMode(QFileDialog::AnyFile);
        setRequiredType(requiredType);
    }

    // Called at construction and again when the accessory's type changes, so that the type used by
    // accept(), Qt's default suffix and the listed files follow the same choice.
    void setRequiredType(const QString& type)
    {
        requiredType_ = type;
        if (type.isEmpty()) return;
        setDefaultSuffix(type);
        setNameFilter(nameFilter({type}));
    }

    // The accessory's choice of type is followed while the panel runs.
    void followTypeOf(QWidget* accessory)
    {
        if (!accessory || !accessory->property("requiredFileType").isValid()) return;
        watched_ = accessory;
        accessory->installEventFilter(this);
    }
    ~SaveDialog() override
    {
        if (watched_) watched_->removeEventFilter(this);
    }

    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (object == watched_ && event->type() == QEvent::DynamicPropertyChange)
            setRequiredType(watched_->property("requiredFileType").toString());
        return QFileDialog::eventFilter(object, event);
    }

    void accept() override
    {
        const QStringList files = selectedFiles();
        // A plain folder keeps its name, so that accepting it can enter it. Otherwise, with the
        // type "rtf", "a" is selected anew as "a.rtf", and the base accept() reads that name back
        // from selectedFiles().
        if (files.size() == 1 && (!QFileInfo(files.first()).isDir() || Presenter::isDocumentPackage(files.first()))) {
            const QString typed = Presenter::withRequiredType(files.first(), requiredType_);
            if (typed != files.first()) selectFile(typed);
        }
        DocumentFileDialog::accept();
    }

private:
    QString requiredType_;
    // Becomes null when the accessory is destroyed, so the destructor does not touch a widget its
    // owner has deleted.
    QPointer<QWidget> watched_;
};

// An accessory goes below the dialog's own controls and back to its owner afterwards.
class AccessoryPlacement {
public:
    AccessoryPlacement(QFileDialog& dialog, QWidget* accessory) : accessory_(accessory)
    {
        if (!accessory_) return;
        // Qt's own dialog is needed for its grid layout. The accessory takes a new last row across
        // all columns: with rows 0 to 3 in use it goes into row 4.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        // Must be read before addWidget(), which makes the dialog the parent.
        oldParent_ = accessory_->parentWidget();
        if (auto grid = qobject_cast<QGridLayout*>(dialog.layout()))
            grid->addWidget(accessory_, grid->rowCount(), 0, 1, grid->columnCount());
        accessory_->show();
    }
    // Has to run before the dialog's destructor, which would delete the accessory as its child.
    // The placement is therefore declared after the dialog, so that it is destroyed first.
    ~AccessoryPlacement()
    {
        if (!accessory_) return;
        accessory_->hide();
        accessory_->setParent(oldParent_);
    }

private:
    QWidget* accessory_;
    QWidget* oldParent_ = nullptr;
};
}

namespace {
// A message box is as narrow as its text allows, and the window manager then cuts a longer title
// ("Im...rt"): the box is kept wide enough for the title and the title bar's buttons.
void keepTitleWhole(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    // A title 200 pixels wide asks for 340. The width is given to a spacer of no height in the
    // layout, because QMessageBox works out its own size from that layout.
    const int width = box.fontMetrics().horizontalAdvance(box.windowTitle()) + 140;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
}
}

// Escape and the window's close button answer the safe button: Cancel where the alert has one, else
// the default button, never one that discards work or ends the program.
int QtPresenter::presentAlert(const AlertRequest& request)
{
    ModeScope inMode(RunLoop::ModalPanelMode);
    QMessageBox box;
    box.setWindowTitle(request.title);
    box.setText(request.title);
    box.setInformativeText(request.message);
    // Cancel is recognised by its localized title alone, so an alert's button must carry exactly
    // this text to become the escape button.
    const QString cancel = localized(QStringLiteral("vorlanLib"), QStringLiteral("Cancel"));
    auto add = [&box, &cancel](const QString& title) -> QPushButton* {
        if (title.isEmpty()) return nullptr;
        return box.addButton(title, title == cancel ? QMessageBox::RejectRole : QMessageBox::DestructiveRole);
    };
    QPushButton* defaultButton = box.addButton(request.defaultButton, QMessageBox::AcceptRole);
    QPushButton* alternate = add(request.alternateButton);
    QPushButton* other = add(request.otherButton);
    QPushButton* safe = defaultButton;
    for (QPushButton* button : {alternate, other})
        if (button && button->text() == cancel) safe = button;
    box.setDefaultButton(defaultButton);
    box.setEscapeButton(safe);
    keepTitleWhole(box);
    box.exec();
    // An absent button is null, and so is clickedButton() when nothing was clicked; the second
    // test keeps the two from matching. Whatever matches neither button answers the default.
    if (box.clickedButton() == other && other) return NSAlertOtherReturn;
    if (box.clickedButton() == alternate && alternate) return NSAlertAlternateReturn;
    return NSAlertDefaultReturn;
}

PanelAnswer QtPresenter::presentOpenPanel(const OpenPanelRequest& request)
{
    ModeScope inMode(RunLoop::ModalPanelMode);
    DocumentFileDialog dialog(request.title, request.directory, QFileDialog::AcceptOpen);
    // Choosing directories takes precedence over multiple selection.
    if (request.canChooseDirectories)
        dialog.setFileMode(QFileDialog::Directory);
    else
        dialog.setFileMode(request.allowsMultipleSelection ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    if (!request.allowedFileTypes.isEmpty()) dialog.setNameFilter(nameFilter(request.allowedFileTypes));
    AccessoryPlacement placement(dialog, request.accessory);
    if (dialog.exec() != QDialog::Accepted) return PanelAnswer::cancelled();
    // chosenFiles() holds what accept() or finishWith() settled on, including a package that was
    // entered by a double click.
    return PanelAnswer::chose(dialog.chosenFiles());
}

PanelAnswer QtPresenter::presentSavePanel(const SavePanelRequest& request)
{
    ModeScope inMode(RunLoop::ModalPanelMode);
    // The dialog starts with the accessory's type where it has one; followTypeOf() passes on later
    // changes.
    SaveDialog dialog(request.title, request.directory, request.effectiveFileType());
    if (!request.file.isEmpty()) dialog.selectFile(request.file);
    AccessoryPlacement placement(dialog, request.accessory);
    dialog.followTypeOf(request.accessory);
    if (dialog.exec() != QDialog::Accepted) return PanelAnswer::cancelled();
    return PanelAnswer::chose(dialog.chosenFiles());
}

int QtPresenter::presentModal(Window* window)
{
    // Returns only once the session has ended, with the code that stopped it.
    return runSessionUntilStopped(window);
}

PrintPanelAnswer QtPresenter::presentPrintPanel(const PrintPanelRequest& request)
{
    return PrintDialogs::runPrintPanel(request);
}

int QtPresenter::presentPageLayout(const PageLayoutRequest& request)
{
    return PrintDialogs::runPageLayout(request);
}

bool QtPresenter::presentAccessoryPanel(const QString& title, QWidget* accessory)
{
    return PrintDialogs::runAccessoryPanel(title, accessory);
}
