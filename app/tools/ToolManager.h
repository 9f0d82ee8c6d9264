#pragma once
#include "app/tools/ToolBundle.h"
#include <QString>
#include <vector>

class ToolMatrix;

// Loads the tool bundles of the application's Tools folder once and adds their tools to every tool
// strip. Only that folder is read: never a document's folder, the current folder or one named by the
// environment. Bundles that are refused are logged with the reason and left out.
class ToolManager {
public:
    struct Refusal {
        QString path;
        QString reason;
    };

    // The manager of the application's own Tools folder, made (and the bundles loaded) on first use.
    static ToolManager& sharedInstance();
    // The Tools folder inside the resources beside the executable; empty when there is none.
    static QString applicationToolsDirectory();

    // A manager of another Tools folder (tests); loads its bundles at once.
    explicit ToolManager(const QString& toolsDirectory);
    ToolManager(const ToolManager&) = delete;
    ToolManager& operator=(const ToolManager&) = delete;

    const QString& toolsDirectory() const { return toolsDirectory_; }
    // The bundles' tools in the order found.
    const std::vector<ToolBundle>& classList() const { return classList_; }
    const std::vector<Refusal>& refusals() const { return refusals_; }

    // Gives each tool a push-on/push-off cell showing its image: with one to three tools a new column
    // each in row 0; with more, the matrix goes into a scroll view and the tools fill row 1.
    void addToolsToToolbar(ToolMatrix* matrix) const;
    // Puts the matrix, renewed to two rows of as many columns as it had cells, into a vertically
    // scrolling view in its superview, at its horizontal position and as high as the superview.
    static void stickMatrixInScrollview(ToolMatrix* matrix);

private:
    void loadClasses();
    void refuse(const QString& path, const QString& reason);

    QString toolsDirectory_;
    std::vector<ToolBundle> classList_;
    std::vector<Refusal> refusals_;
};
