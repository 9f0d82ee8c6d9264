/*
 * Shows alerts and file panels as blocking Qt dialogs and turns the way they were closed into a
 * return code or a PanelAnswer. The alert and the two panels enter the modal panel mode first,
 * build their dialog from the request, then run it. An accessory view is lent to a file dialog for
 * the length of the call. Modal windows go straight to runSessionUntilStopped.
 */
#include "platform/appkit/QtPresenter.h"
#include "platform/appkit/ModeScope.h"
#include <QFileDialog>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>

namespace {
QString nameFilter(const QStringList& types)
{
    // The types "png" and "gif" become "*.png *.gif": one filter that accepts either.
    QStringList patterns;
    for (const QString& type : types) patterns << QStringLiteral("*.") + type;
    return patterns.join(QLatin1Char(' '));
}

// An accessory goes below the dialog's own controls and back to its owner afterwards.
class AccessoryPlacement {
public:
    AccessoryPlacement(QFileDialog& dialog, QWidget* accessory) : accessory_(accessory)
    {
        if (!accessory_) return;
        // A native dialog has no Qt layout to add to, so Qt's own must be chosen before layout()
        // is asked for.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        oldParent_ = accessory_->parentWidget();
        if (auto grid = qobject_cast<QGridLayout*>(dialog.layout()))
            grid->addWidget(accessory_, grid->rowCount(), 0, 1, grid->columnCount());
        accessory_->show();
    }
    // Must run before the dialog is destroyed, or the dialog would delete the accessory along with
    // its children. Callers therefore declare the placement after the dialog.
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

int QtPresenter::presentAlert(const AlertRequest& request)
{
    ModeScope inMode(RunLoop::ModalPanelMode);
    QMessageBox box;
    box.setWindowTitle(request.title);
    box.setText(request.title);
    box.setInformativeText(request.message);
    QPushButton* defaultButton = box.addButton(request.defaultButton, QMessageBox::AcceptRole);
    QPushButton* alternate = request.alternateButton.isEmpty()
        ? nullptr : box.addButton(request.alternateButton, QMessageBox::RejectRole);
    QPushButton* other = request.otherButton.isEmpty()
        ? nullptr : box.addButton(request.otherButton, QMessageBox::DestructiveRole);
    box.setDefaultButton(defaultButton);
    // Escape or closing the box counts as the alternate button, or as the default one when there
    // is no alternate.
    box.setEscapeButton(alternate ? alternate : defaultButton);
    box.exec();
    // The null tests keep a missing button from matching a null clickedButton().
    if (box.clickedButton() == other && other) return NSAlertOtherReturn;
    if (box.clickedButton() == alternate && alternate) return NSAlertAlternateReturn;
    return NSAlertDefaultReturn;
}

PanelAnswer QtPresenter::presentOpenPanel(const OpenPanelRequest& request)
{
    ModeScope inMode(RunLoop::ModalPanelMode);
    QFileDialog dialog(nullptr, request.title, request.directory);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Choosing directories takes precedence: multiple selection is then not looked at.
    if (request.canChooseDirectories)
        dialog.setFileMode(QFileDialog::Directory);
    else
        dialog.setFileMode(request.allowsMultipleSelection ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    if (!request.allowedFileTypes.isEmpty()) dialog.setNameFilter(nameFilter(request.allowedFileTypes));
    AccessoryPlacement placement(dialog, request.accessory);
    if (dialog.exec() != QDialog::Accepted) return PanelAnswer::cancelled();
    return PanelAnswer::chose(dialog.selectedFiles());
}

PanelAnswer QtPresenter::presentSavePanel(const SavePanelRequest& request)
{
    ModeScope inMode(RunLoop::ModalPanelMode);
    QFileDialog dialog(nullptr, request.title, request.directory);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!request.requiredFileType.isEmpty()) {
        // A name typed without a suffix gets this one: "report" with type "pdf" comes back as
        // "report.pdf".
        dialog.setDefaultSuffix(request.requiredFileType);
        dialog.setNameFilter(nameFilter({request.requiredFileType}));
    }
    if (!request.file.isEmpty()) dialog.selectFile(request.file);
    AccessoryPlacement placement(dialog, request.accessory);
    if (dialog.exec() != QDialog::Accepted) return PanelAnswer::cancelled();
    return PanelAnswer::chose(dialog.selectedFiles());
}

int QtPresenter::presentModal(Window* window)
{
    return runSessionUntilStopped(window);
}
