#pragma once
#include "platform/dps/DrawContext.h"
#include "platform/dps/PostScriptImage.h"
#include "platform/foundation/Geometry.h"
#include <QByteArray>
#include <QSet>
#include <QStringList>

class QIODevice;

// The drawing context of printing, EPS output and the PostScript pasteboard type: writes every
// operation as PostScript text. Numbers are written in the C locale whatever the process locale,
// strings escaped, names only when valid, comments one line at a time with control characters
// removed. Fonts are re-encoded to Windows-1252 the first time they are used, so that characters
// beyond ASCII print as the right glyphs; the symbol faces keep their own encoding.
//
// The document-structure hooks write the structuring comments of a conforming document in the
// order a print job calls them: beginDocument, beginPrologueBBox, endHeaderComments (which opens
// the prologue with the writer's own definitions), the program's procedure set, endPrologue,
// beginSetup, endSetup, then for each page beginPage, beginPageSetupRect, addToPageSetup,
// endPageSetup, the drawing, endPage; then beginTrailer, endTrailer, endDocument.
class PostScriptWriter : public DrawContext {
public:
    // Writes to the device when there is one (the writer does not own it), else into data().
    explicit PostScriptWriter(QIODevice* output = nullptr, const PSMatrix& defaultMatrix = PSMatrix());
    ~PostScriptWriter() override;

    bool isDrawingToScreen() const override { return false; }

    // EPS output: the header says so and pages end without showpage.
    void setEncapsulated(bool encapsulated) { encapsulated_ = encapsulated; }
    bool isEncapsulated() const { return encapsulated_; }

    // The device the pictures are written for: no finer than its resolution, in the encodings its
    // language level reads (300 pixels an inch and level 3 unless set).
    void setPictureDevice(const PostScriptImage::Device& device) { pictureDevice_ = device; }
    const PostScriptImage::Device& pictureDevice() const { return pictureDevice_; }

    // The text written so far, when writing without a device.
    QByteArray data() const;
    // Writes what is buffered to the device; false once a write to it has failed.
    bool flush();
    // Set by the first write the device refused or cut short; nothing more is written after it.
    bool writeFailed() const { return !writeError_.isEmpty(); }
    const QString& writeError() const { return writeError_; }

    // The PostScript names of the fonts selected so far, in the order of first use.
    const QStringList& documentFonts() const { return documentFonts_; }

    // Document structure.
    void beginDocument();
    void beginPrologueBBox(const NSRect& boundingBox, const QString& creationDate, const QString& createdBy,
                           const QStringList& fonts, const QString& forWhom, int pages, const QString& title);
    // The paper a print job is made for, so that an interpreter or printer with another default paper
    // puts the page where it was laid out: a header comment, and a request in the setup that a device
    // which cannot change its paper passes over.
    void writeDocumentMedia(NSSize paper);
    void writePageSizeRequest(NSSize paper);
    // How many copies of each sheet the device makes; a device that cannot passes over it.
    void writeCopiesRequest(int copies);
    void endHeaderComments();
    void endPrologue();
    void beginSetup();
    void endSetup();
    void beginPage(int ordinal, const QString& label, const NSRect& boundingBox, const QStringList& fonts);
    void beginPageSetupRect(const NSRect& rect, NSPoint placement);
    void addToPageSetup();
    void endPageSetup();
    void endPage();
    void beginTrailer();
    void endTrailer();
    bool endDocument(); // false when the device refused a write

    // The writer's own prologue definitions (the re-encoding vector and the font selection
    // procedure); endHeaderComments writes them, and a writer that has not written them writes them
    // before the first font it selects.
    static QByteArray supportProcedures();

protected:
    bool emitsOperators() const override { return true; }
    void emitOperator(const char* name, std::initializer_list<PSValue> operands) override;
    void emitPostScript(const QByteArray& code) override;
    void emitFontSelection(const QString& name, double size) override;
    void emitComment(const QList<QByteArray>& lines) override;
    void emitImage(const QImage& picture, const PSMatrix& unitSquareToUser, const QByteArray& jpegFile) override;
    void emitEPS(const EPSDocument& document, const PSMatrix& originToUser) override;

private:
    void appendToken(const QByteArray& token);
    void endLine();
    void writeLine(const QByteArray& line);
    void writeStructureComment(const QByteArray& keyword, const QString& value);
    void writeBoundingBox(const QByteArray& keyword, const NSRect& box);
    void ensureSupportProcedures();
    void write(const QByteArray& bytes);
    void writeBufferToDevice();

    QIODevice* device_;
    PostScriptImage::Device pictureDevice_;
    QByteArray buffer_;
    QByteArray line_;
    bool encapsulated_ = false;
    bool supportWritten_ = false;
    bool supportInsidePage_ = false;
    bool fontsAtEnd_ = false;
    bool pagesAtEnd_ = false;
    int pageCount_ = 0;
    int pageSaveDepth_ = -1;
    QString writeError_;
    QStringList documentFonts_;
    QSet<QString> fontSet_;
};
