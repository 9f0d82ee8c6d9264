#pragma once
#include "app/panels/DocInfo.h"
#include "platform/appkit/interface/InterfaceOwner.h"
#include <QList>
#include <functional>

class Matrix;
class Menu;
class Panel;
class TextField;

// A menu that lists the files of one kind in a folder, one item per file, after the menu's fixed
// commands (Add Image..., Delete Image... as the second, Open All). Choosing an item opens its file;
// Open All opens them one after the other until a click or a key. The art menus take files in (copied
// into the folder) and let them go (deleted from the folder); an item is added only once its file was
// copied and removed only once its file was deleted. Its delete panel lists the entries to pick one to
// delete; its naming panel asks for another name when a saved image's name is taken.
class Effects : public InterfaceOwner {
    QUILLO_CLASS(Effects)
public:
    using Opener = std::function<void(const QString& path)>;

    Effects();
    ~Effects() override;

    // The menu to fill; its fixed commands are pointed at this object.
    void setMenu(Menu* menu);
    Menu* menu() const { return menu_; }
    // Lists the folder's regular files (and, for documents, document folders) whose extension is the
    // kind, ignoring case, in plain string order after the menu's fixed commands. A folder that does not
    // exist is made (0700). NO, listing nothing, without a menu or when the folder cannot be made.
    bool buildEffectsList(const QString& folder, const QString& extension, Opener open);

    // The action of every file item: opens the entry of the item's title.
    void openEffect(Object* sender);
    void openAll(Object* sender = nullptr);
    // Add Image...: copies the files chosen in an open panel into the folder.
    void addEffect(Object* sender = nullptr);
    // Copies one file into the folder and lists it (a saved image that asked to be added), under the title
    // given or else the file's name; the copy keeps the file's extension.
    bool addEffectNamed(const QString& path, const QString& title = {});
    // A saved image joins the menu; when its name is taken the naming panel asks for another.
    bool addSavedImage(const QString& path);
    // Deletes the chosen files of an open panel that are entries of this menu.
    void deleteEffect(Object* sender = nullptr);
    bool removeEffectFromList(const QString& title);

    // Delete Image...: the delete panel, one row per entry, in front; nothing while there are none.
    void runDeletePanel(Object* sender = nullptr);
    // The delete panel's Delete: the selected row's file is deleted and its entry goes.
    void acceptDelete(Object* sender = nullptr);
    void cancelDelete(Object* sender = nullptr);
    Panel* deletePanel() const { return deletePanel_.get(); }
    Matrix* deleteListMatrix() const { return deleteListMatrix_.get(); }

    // Runs the naming panel with the field holding `name`; YES, with the typed name in `name`, when the
    // field holds text and the panel ended with a button other than the first.
    bool getAlternateName(QString& name);
    // The naming panel's buttons: the chosen column ends its modal run.
    void setResult(Object* sender);
    Panel* namingPanel() const { return namingPanel_.get(); }
    TextField* alternateNameField() const { return alternateNameField_.get(); }

    // The delete command is enabled only while there are file entries, the add command once the folder
    // is known.
    bool validateMenuItem(MenuItem* item) override;
    const QList<Ref<DocInfo>>& entries() const { return effectsList_; }
    const QString& folder() const { return folder_; }
    int menuCount() const { return menuCount_; }

private:
    void registerActions();
    // An entry at the end; NO, with an alert, when the title is in use.
    bool titleIsFree(const QString& title) const;
    void addEffectToList(const QString& path, const QString& title);
    DocInfo* entryTitled(const QString& title) const;
    bool isListable(const QString& path) const;
    bool deleteEntryFile(DocInfo* entry, bool* abort = nullptr);
    bool loadDeletePanel();
    // The list shows the entries' titles, the panel as tall as its rows.
    void fillDeleteList();
    bool loadNamingPanel();

    Menu* menu_ = nullptr;  // the main menu outlives the folder menus
    int menuCount_ = 0;
    QList<Ref<DocInfo>> effectsList_;
    QString folder_;
    QString fileType_;
    Opener open_;
    Ref<Panel> deletePanel_;
    Ref<Matrix> deleteListMatrix_;
    Ref<Panel> namingPanel_;
    Ref<TextField> alternateNameField_;
    int namingResult_ = 0;
};
