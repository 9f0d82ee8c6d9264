#pragma once
#include "platform/foundation/Object.h"
#include <QString>

class AppGravix;

// The HTML menu's documents: New HTML Document copies the HTML template, HTML Sample the sample and
// HTML Help the help document, each opened as a new untitled document in HTML mode. A document missing
// from the program's resources is told in the "Online Manual" alert.
class HTMLDocuments {
public:
    static inline const QString TemplateName = QStringLiteral("Tutorials/99_HTMLTemplate");
    static inline const QString SampleName = QStringLiteral("Tutorials/14_HTML_Sample");
    static inline const QString HelpName = QStringLiteral("Manual/08_HTML_Help");

    explicit HTMLDocuments(AppGravix& app) : app_(app) {}

    Ref<Object> newHTML() { return loadHTMLFile(TemplateName); }
    Ref<Object> HTMLHelp() { return loadHTMLFile(HelpName); }
    Ref<Object> HTMLSample() { return loadHTMLFile(SampleName); }
    // The resource document of the name (a folder and a name, without ".quillo"); null, after the alert,
    // when the resources lack it.
    Ref<Object> loadHTMLFile(const QString& name);

private:
    AppGravix& app_;
};
