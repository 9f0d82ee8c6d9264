#pragma once
#include "platform/appkit/views/ViewArchive.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/MutableDictionary.h"
#include "platform/foundation/Object.h"
#include <QString>

// A document's print settings, kept as the platform kept them: one dictionary of attributes under
// the platform's keys ("NSPaperSize", "NSLeftMargin", "NSOrientation", ...), with typed accessors for
// the ones the program uses. Keys it does not know travel along unchanged.
//
// Archived as "NSPrintInfo", class version 1: one "@" group holding the attribute dictionary. The
// paper size is an NSValue of "{_NSSize=ff}", the margins and the scaling factor NSNumbers of type
// "f", the orientation an NSNumber of type "i" (0 portrait, 1 landscape), the paper name a string.
class PrintInfo : public Object {
    QUILLO_CLASS(PrintInfo)
public:
    static constexpr int ClassVersion = 1;
    enum Orientation { Portrait = 0, Landscape = 1 };

    static inline const char* const PaperSizeKey = "NSPaperSize";
    static inline const char* const PaperNameKey = "NSPaperName";
    static inline const char* const LeftMarginKey = "NSLeftMargin";
    static inline const char* const RightMarginKey = "NSRightMargin";
    static inline const char* const TopMarginKey = "NSTopMargin";
    static inline const char* const BottomMarginKey = "NSBottomMargin";
    static inline const char* const OrientationKey = "NSOrientation";
    static inline const char* const ScalingFactorKey = "NSScalingFactor";
    // Where a job goes; a print operation sets them on its own copy, so documents never store them.
    static inline const char* const JobDispositionKey = "NSJobDisposition";
    static inline const char* const SavePathKey = "NSSavePath";
    static inline const char* const PrinterNameKey = "NSPrinterName";
    static inline const char* const SpoolJob = "NSPrintSpoolJob";
    static inline const char* const SaveJob = "NSPrintSaveJob";
    static inline const char* const CancelJob = "NSPrintCancelJob";

    // An empty dictionary: every accessor answers its default.
    PrintInfo();
    // US Letter, portrait, margins of 72 points left and right and 90 top and bottom, scale 1.
    static Ref<PrintInfo> defaultPrintInfo();
    // The process-wide print settings (made as defaultPrintInfo on first use).
    static Ref<PrintInfo> sharedPrintInfo();
    static void setSharedPrintInfo(Ref<PrintInfo> printInfo);

    // An independent copy: its own dictionary with the same entries.
    Ref<PrintInfo> copy() const;
    // The entries become copies of the other's.
    void takeEntriesOf(const PrintInfo& other);

    const MutableDictionary& dictionary() const { return *attributes_; }
    bool hasEntry(const char* key) const;

    // The paper size, zero when the dictionary holds none.
    NSSize paperSize() const;
    void setPaperSize(NSSize size);
    void removePaperSize();
    // Paper larger than this in either direction (or not a positive number) is damage; it is the
    // largest page an archive holds.
    static constexpr float MaxPaperExtent = ViewArchive::MaxExtent;
    static bool isUsablePaperSize(NSSize size);
    // The paper size when usable, otherwise that of defaultPrintInfo.
    NSSize usablePaperSize() const;
    QString paperName() const;
    void setPaperName(const QString& name);
    int orientation() const;
    void setOrientation(int orientation);
    float leftMargin() const { return floatFor(LeftMarginKey, 0); }
    float rightMargin() const { return floatFor(RightMarginKey, 0); }
    float topMargin() const { return floatFor(TopMarginKey, 0); }
    float bottomMargin() const { return floatFor(BottomMarginKey, 0); }
    void setLeftMargin(float margin) { setFloat(LeftMarginKey, margin); }
    void setRightMargin(float margin) { setFloat(RightMarginKey, margin); }
    void setTopMargin(float margin) { setFloat(TopMarginKey, margin); }
    void setBottomMargin(float margin) { setFloat(BottomMarginKey, margin); }
    // 1 when none is set.
    float scalingFactor() const { return floatFor(ScalingFactorKey, 1); }
    void setScalingFactor(float factor) { setFloat(ScalingFactorKey, factor); }

    // The job disposition, SpoolJob when none is set.
    QString jobDisposition() const;
    void setJobDisposition(const QString& disposition) { setString(JobDispositionKey, disposition); }
    QString savePath() const { return stringFor(SavePathKey); }
    void setSavePath(const QString& path) { setString(SavePathKey, path); }
    QString printerName() const { return stringFor(PrinterNameKey); }
    void setPrinterName(const QString& name) { setString(PrinterNameKey, name); }
    // The printable area on the paper: the paper less the margins, its origin at the lower-left margins.
    NSRect imageablePageBounds() const;

    bool isEqual(const Object* other) const override;
    void encodeWithCoder(Archiver& coder) const override;
    void initWithCoder(Unarchiver& coder) override;

private:
    float floatFor(const char* key, float fallback) const;
    void setFloat(const char* key, float value);
    QString stringFor(const char* key) const;
    void setString(const char* key, const QString& value);

    Ref<MutableDictionary> attributes_;
};
