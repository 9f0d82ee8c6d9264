#pragma once
#include <QFileDialog>
#include <QStringList>

// The program's open and save dialog. A document package (a folder whose extension is a document
// type) is a file here: it is listed with a file's icon and its type, choosing it (a click and Open,
// a double click, Return, or its path typed) answers it instead of entering it, and in a Save panel
// the button still reads "Save" while one is selected. The dialog starts in the user's documents
// folder unless asked for a folder that is neither hidden nor missing.
class DocumentFileDialog : public QFileDialog {
public:
    DocumentFileDialog(const QString& title, const QString& directory, QFileDialog::AcceptMode mode);

    // The folder a panel asked to start in opens in: the folder itself when it exists and lies in no
    // hidden folder, else the documents folder (the home folder when there is none).
    static QString startFolder(const QString& asked);
    // What the dialog answered: the chosen files, packages included.
    QStringList chosenFiles() const { return chosen_; }

    void accept() override;

protected:
    // Answers the chosen paths, asking first whether to replace an existing one when saving.
    void finishWith(const QStringList& files);

private:
    void packageEntered(const QString& path);
    void showSaveLabel();

    QStringList chosen_;
};
