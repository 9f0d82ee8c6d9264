#pragma once
#include "platform/dps/DrawContext.h"
#include <QStringList>

// A drawing context for tests: records each outermost operation as one text line, the name first and
// then its operands ("rectfill 0 0 10 20", "show (Hi)"), so that a test can check which operations
// ran and in what order. Program-made PostScript is recorded as it stands, comments as "%% line".
class RecordingDrawContext : public DrawContext {
public:
    explicit RecordingDrawContext(bool drawingToScreen = true, const PSMatrix& defaultMatrix = PSMatrix());

    bool isDrawingToScreen() const override { return drawingToScreen_; }
    const QStringList& lines() const { return lines_; }
    void clearLines() { lines_.clear(); }

protected:
    bool emitsOperators() const override { return true; }
    void emitOperator(const char* name, std::initializer_list<PSValue> operands) override;
    void emitPostScript(const QByteArray& code) override;
    void emitComment(const QList<QByteArray>& lines) override;
    void emitImage(const QImage& picture, const PSMatrix& unitSquareToUser, const QByteArray& jpegFile) override;
    void emitEPS(const EPSDocument& document, const PSMatrix& originToUser) override;

private:
    bool drawingToScreen_;
    QStringList lines_;
};
