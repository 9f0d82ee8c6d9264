#pragma once
#include "app/documents/DocumentHtmlSettings.h"
#include "web/PageHtmlRecord.h"
#include "web/PRecord.h"
#include <QList>

class GraphicViewVorlanDesign;

// The web-export settings of one document: the master record, and which record is in force for a
// page (the page's own unless it says to use the master).
class PageHtmlManager : public Object, public DocumentHtmlSettings {
    QUILLO_CLASS(PageHtmlManager)
public:
    // The master record is the HTML preferences' default record.
    PageHtmlManager();
    explicit PageHtmlManager(HtmlSettingsDocument* document) : PageHtmlManager() { doc_ = document; }
    void setDocument(HtmlSettingsDocument* document) override { doc_ = document; }

    Ref<Object> masterRecord() const override { return masterRecord_; }
    Ref<PageHtmlRecord> master() const { return masterRecord_; }
    // A record that is not a PageHtmlRecord is ignored.
    void setMasterRecord(Ref<Object> record) override;

    Ref<PageHtmlRecord> recordForView(const GraphicViewVorlanDesign* view) const;
    Ref<PageHtmlRecord> recordForPage(int index) const;
    void setRecordForPage(Ref<PageHtmlRecord> record, int index);

    void readVars(Unarchiver& coder) override;
    // Gives page i the record of list entry i, for every index both have.
    void reestablishPageRecords();
    const QList<Ref<PRecord>>& pRecordList() const { return pRecordList_; }

    // The path relative to the export folder, for links and image references; "bad_url" for an empty
    // path, a null folder (no document) or a path with nothing in common with the folder.
    static QString relativePath(const QString& path, const QString& exportFolder);

private:
    QList<GraphicViewVorlanDesign*> pages() const;

    HtmlSettingsDocument* doc_ = nullptr;
    Ref<PageHtmlRecord> masterRecord_;
    QList<Ref<PRecord>> pRecordList_;
};
