/*
 * Makes Qt's file dialog treat a document package, a folder that Presenter knows by its extension,
 * as a file. An answer comes by one of two routes: accept() for the button or a typed path, and
 * packageEntered() for a package the dialog has just entered. Packages end in finishWith(), which
 * stores the paths in chosen_ and closes the dialog; other choices go on to QFileDialog::accept().
 */
#include "platform/appkit/presenters/DocumentFileDialog.h"
#include "platform/appkit/presenters/Presenter.h"
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QAbstractButton>
#include <QDir>
#include <QFileInfo>
#include <QFileIconProvider>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QMimeType>
#include <QPushButton>
#include <QStandardPaths>
#include <algorithm>

namespace {

bool inHiddenFolder(const QString& folder)
{
    // One dotted part anywhere is enough: /home/u/.cache/x counts as hidden. The path is cleaned
    // first, so that a ".." in it is not taken for a hidden name.
    const QStringList parts = QDir::cleanPath(QDir(folder).absolutePath()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return std::any_of(parts.cbegin(), parts.cend(), [](const QString& part) { return part.startsWith(QLatin1Char('.')); });
}

// Packages look like files; the one provider outlives every dialog's model, which reads it on a thread.
class PackageIcons : public QFileIconProvider {
public:
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;
};

PackageIcons& packageIcons()
{
    static PackageIcons* icons = new PackageIcons();
    return *icons;
}

}

DocumentFileDialog::DocumentFileDialog(const QString& title, const QString& directory, QFileDialog::AcceptMode mode)
    : QFileDialog(nullptr, title, startFolder(directory))
{
    // The icon provider and the child widgets looked up by name need Qt's own dialog; a native one
    // has neither.
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(mode);
    setIconProvider(&packageIcons());
    // The call is queued so that the dialog finishes entering the folder before packageEntered()
    // moves it out again and closes it.
    connect(this, &QFileDialog::directoryEntered, this, [this](const QString& path) {
        if (Presenter::isDocumentPackage(path))
            QMetaObject::invokeMethod(this, [this, path] { packageEntered(path); }, Qt::QueuedConnection);
    });
    // After the dialog's own updates of its button, which read "Open" over any folder.
    connect(this, &QFileDialog::currentChanged, this, [this] { showSaveLabel(); });
    if (QLineEdit* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        connect(name, &QLineEdit::textChanged, this, [this] { showSaveLabel(); });
}

QString DocumentFileDialog::startFolder(const QString& asked)
{
    if (!asked.isEmpty() && QFileInfo(asked).isDir() && !inHiddenFolder(asked))
        return asked;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

// A package typed or selected is answered as a file; anything else goes as the dialog decides.
void DocumentFileDialog::accept()
{
    const QStringList files = selectedFiles();
    // True when no path is a plain folder and at least one is a package: a.txt with a package
    // passes, a.txt alone does not and takes Qt's usual way. In Directory mode a package is chosen
    // like any other folder.
    const bool packages = !files.isEmpty() && fileMode() != QFileDialog::Directory
        && std::all_of(files.cbegin(), files.cend(), [](const QString& file) {
               return !QFileInfo(file).isDir() || Presenter::isDocumentPackage(file);
           })
        && std::any_of(files.cbegin(), files.cend(), [](const QString& file) { return QFileInfo(file).isDir(); });
    if (!packages) {
        // QFileDialog::accept() may leave the dialog open, for instance to enter a plain folder;
        // the next attempt then overwrites chosen_.
        chosen_ = files;
        QFileDialog::accept();
        return;
    }
    finishWith(files);
}

void DocumentFileDialog::finishWith(const QStringList& files)
{
    // Answering No returns with the dialog still open and chosen_ untouched, so the user can pick
    // another name.
    if (acceptMode() == QFileDialog::AcceptSave && QFileInfo::exists(files.first())) {
        const QString question = QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?")
                                     .arg(QFileInfo(files.first()).fileName());
        if (QMessageBox::warning(this, windowTitle(), question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            != QMessageBox::Yes)
            return;
    }
    chosen_ = files;
    // QFileDialog::accept() is bypassed because it would enter the package as a folder.
    QDialog::accept();
}

// Entering a package (a double click, Return in the list) chooses it instead.
void DocumentFileDialog::packageEntered(const QString& path)
{
    // The dialog goes back to the parent first, where the package is an item that can be selected.
    // If the user then declines to replace it, the dialog stays there.
    setDirectory(QFileInfo(path).absolutePath());
    selectFile(path);
    finishWith({path});
}

void DocumentFileDialog::showSaveLabel()
{
    if (acceptMode() != QFileDialog::AcceptSave) return;
    const QStringList files = selectedFiles();
    if (files.size() != 1 || !Presenter::isDocumentPackage(files.first())) return;
    if (auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")))
        for (QAbstractButton* button : buttons->buttons())
            if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
                button->setText(QCoreApplication::translate("QFileDialog", "&Save"));
}

QIcon PackageIcons::icon(const QFileInfo& info) const
{
    return Presenter::isDocumentPackage(info.absoluteFilePath()) ? QFileIconProvider::icon(QAbstractFileIconProvider::File)
                                                                 : QFileIconProvider::icon(info);
}

QString PackageIcons::type(const QFileInfo& info) const
{
    if (!Presenter::isDocumentPackage(info.absoluteFilePath())) return QFileIconProvider::type(info);
    static const QMimeDatabase types;
    // Only the name is matched, as a folder has no content to examine. A suffix "abc" without a
    // known type gives "abc File".
    const QMimeType type = types.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    return type.isDefault() ? QCoreApplication::translate("QFileDialog", "%1 File").arg(info.suffix()) : type.comment();
}
