#pragma once
#include "platform/appkit/controls/BrowserDelegate.h"
#include "platform/appkit/interface/InterfaceOwner.h"
#include "platform/foundation/Notification.h"

class Browser;
class Button;
class DocumentGravix;
class Graphic;
class GraphicViewGravix;
class Panel;
class TextField;
class WidgetView;

// The page and name browser: a floating panel listing the pages of the main document in column 0 and,
// column by column, the graphics of the selected page and of the groups inside it. Pages and graphics
// are named here, and a top-level graphic's web link (URL, ALT text, alternate image) is typed in. It
// follows the main window: another document's window shows that document, closing the shown one's
// window empties it, and a page change updates it. A graphic is always the one at the selected row, so
// two graphics of one name stay apart.
class HierarchyBrowser : public InterfaceOwner, public BrowserDelegate {
    QUILLO_CLASS(HierarchyBrowser)
public:
    // What the panel offers for the selected item.
    enum Level { NoItem = -1, GroupMember = 0, PageItem = 1, TextItem = 2, TopLevelGraphic = 3 };
    // Tab after a rename starts editing again after this delay.
    static constexpr double EditAgainDelay = 0.01;
    // Every cell is set in the user font of this size.
    static constexpr float CellFontSize = 12;

    HierarchyBrowser();
    ~HierarchyBrowser() override;

    // The one browser, made on first use; null when its interface does not load.
    static HierarchyBrowser* sharedInstance();
    // The application's command: the browser comes forward showing the document.
    static void orderFrontHierarchyBrowser(DocumentGravix* document);

    void orderFront(Object* sender = nullptr);
    void updateForDocument(DocumentGravix* document);
    void empty(DocumentGravix* document);
    DocumentGravix* document() const;

    void selectAnItem(Object* sender = nullptr);
    void selectCurrentPage();
    void selectTheGraphic(Object* sender = nullptr);
    void findSelectedInDoc(Object* sender = nullptr);
    void editMe(Object* sender = nullptr);
    void changeTheName(Object* sender = nullptr);
    void reallyChangeName(const QString& name, bool byNameField);
    void changeHtmlRecord(Object* sender = nullptr);
    void loadImagePath(Object* sender = nullptr);
    void updateUI(Object* sender = nullptr);
    void updateEnabled(int level, Graphic* graphic);
    static int enablingForGraphic(const Graphic* graphic);

    // The graphic at the selected row of the selected column; null for a page or no selection.
    Graphic* selectedGraphic() const;
    GraphicViewGravix* viewInBrowser() const;
    // The graphics column n (from 1) lists: the page's, then those of the group selected to its left.
    QList<Graphic*> graphicsInColumn(int column) const;
    // The outermost group holding the graphic, or the graphic itself.
    static Graphic* firstSelectable(Graphic* graphic);

    int numberOfRowsInColumn(Browser& browser, int column) override;
    QString titleOfRow(Browser& browser, int row, int column) override;
    bool isLeaf(Browser& browser, int row, int column) override;
    QString titleOfColumn(Browser& browser, int column) override;
    bool isColumnValid(Browser& browser, int column) override;
    void browserDidEndEditing(Browser& browser, int row, int column, const QString& text, int movement) override;

    Browser* browser() const { return browser_.get(); }
    Panel* panel() const { return window_.get(); }
    TextField* nameField() const { return nameField_.get(); }
    TextField* urlField() const { return urlField_.get(); }
    TextField* altField() const { return altField_.get(); }
    TextField* useThisImageField() const { return useThisImageField_.get(); }
    Button* displayButton() const { return displayButton_.get(); }
    Button* getCurrentButton() const { return getCurrentButton_.get(); }
    Button* openImageButton() const { return openImageButton_.get(); }

private:
    bool loadNib();
    void observeWindows();
    void needToReloadAndSelect();
    void reloadColumn(int column);
    QString pageTitle(int index) const;
    int pageRow() const;

    Ref<Browser> browser_;
    Ref<TextField> nameField_;
    Ref<TextField> urlField_;
    Ref<TextField> altField_;
    Ref<TextField> useThisImageField_;
    Ref<Button> displayButton_;
    Ref<Button> getCurrentButton_;
    Ref<Button> openImageButton_;
    Ref<WidgetView> urlText_;
    Ref<WidgetView> altText_;
    Ref<Panel> window_;
    DocumentGravix* doc_ = nullptr;  // not retained; checked against the open documents
    int needToReloadColumn_ = -1;
    bool docChanged_ = false;
    QList<int> observers_;
};
