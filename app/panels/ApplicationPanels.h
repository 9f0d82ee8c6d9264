#pragma once
#include <QString>

class ApplicationDocument;
class InspectorServices;
class Object;
class TimeMonitor;
class Window;

// The folder menus of effects and art the launch fills.
enum class FolderMenu {
    CannedArt,  // the program's own art
    Tutorials,
    Manual,
    UserArt,
    GroupArt,   // art shared by a site
};

// The shared panels and menus the application opens, made by the subsystems that own them (inspectors,
// palettes, folder menus, web browser, effects library, services). Each subsystem sets its implementation
// at start-up; until then every call does nothing and every panel is missing.
class ApplicationPanels {
public:
    virtual ~ApplicationPanels() = default;

    // Fills a folder menu from the files of one kind (an extension without the dot) in a folder: the
    // application's own menus.
    virtual void fillFolderMenu(FolderMenu which, const QString& folder, const QString& extension);
    // Makes the inspector panel's controller with its standard inspectors; it may advance the fraction of
    // the monitor (which may be null). Null when there is no inspector subsystem.
    virtual InspectorServices* makeInspector(TimeMonitor*, float& /*fraction*/) { return nullptr; }
    // The shared colour panel of the platform, with its alpha control shown as asked.
    virtual void orderFrontColorPanel(bool showsAlpha);
    // May raise when a stored pattern does not load.
    virtual void orderFrontPatternPalette() {}
    virtual void orderFrontPatternEditor(Window* /*topDocument*/) {}
    virtual void orderFrontLayerPanel(ApplicationDocument* /*mainDocument*/) {}
    // The shared font panel; a floating one stays above the document windows.
    virtual void orderFrontFontPanel(bool floating);
    // The page and name browser, through the opener the web subsystem sets; nothing without one.
    virtual void orderFrontHierarchyBrowser(ApplicationDocument* currentDocument);
    static void setHierarchyBrowserOpener(void (*opener)(ApplicationDocument* currentDocument));
    virtual void loadEffectsPanel() {}
    // The shared tools palette, made on first use; null where there is none.
    virtual Object* toolsPalette() { return nullptr; }
    // The folder Save Effects offers first (empty: the library folder), and the file it then saved.
    virtual QString effectsSaveFolder() { return QString(); }
    virtual void effectsFileSaved(const QString& /*path*/) {}
    virtual void showInfoPanel() {}
    // The application offers its services to other programs on the session bus.
    virtual void registerServicesProvider();

    // The panels in force: the stand-in that does nothing until one is set.
    static ApplicationPanels& shared();
    // Sets the panels (not owned); null restores the stand-in.
    static void setShared(ApplicationPanels* panels);
};
