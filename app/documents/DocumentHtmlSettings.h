#pragma once
#include "platform/foundation/Object.h"
#include <QList>
#include <QString>

class GraphicViewVorlanDesign;
class Unarchiver;

// A document as the holder of its web-export settings sees it.
class HtmlSettingsDocument {
public:
    virtual ~HtmlSettingsDocument() = default;
    // The pages, page 1 first.
    virtual QList<GraphicViewVorlanDesign*> htmlPages() const = 0;
    // The folder web export writes into.
    virtual QString destinationDirectory() const = 0;
};

// The holder of one document's web-export settings: the master record, and the reading of the
// settings that documents of version 5 stored after their pages. The web library's class that holds
// them (Capability::HoldsDocumentHtml) implements it; documents make it through the class registry, so
// that they need no web library.
class DocumentHtmlSettings {
public:
    virtual ~DocumentHtmlSettings() = default;
    // The document, not owned; set once, right after the holder is made.
    virtual void setDocument(HtmlSettingsDocument* document) = 0;
    virtual Ref<Object> masterRecord() const = 0;
    virtual void setMasterRecord(Ref<Object> record) = 0;
    // Reads "@@": the per-page list and the master record, and gives each page its record.
    virtual void readVars(Unarchiver& coder) = 0;
};
