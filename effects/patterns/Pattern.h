#pragma once
#include "graphics/Graphic.h"
#include "platform/appkit/Color.h"
#include "platform/foundation/Object.h"
#include <QList>
#include <QString>
#include <functional>

class Archiver;
class Unarchiver;

// A named tiling pattern: a list of graphics inside a tile rectangle that fills shapes as a PostScript
// tiling pattern, with the PostScript text that defines it.
class Pattern : public Object {
    QUILLO_CLASS(Pattern)
public:
    static constexpr int ClassVersion = 400;
    // Folders a pattern can come from.
    enum WhereStored { UserFolder = 0, LocalLibrary = 1, NetworkLibrary = 2, ApplicationFolder = 3 };
    // A step of 0 given when a pattern is made is stored as this.
    static constexpr float MinimumStep = 0.1f;

    Pattern() = default;
    // Takes over the graphics (coordinates relative to the tile's lower-left corner) and builds the
    // definition; paint type 1.
    Pattern(const QString& name, const float bbox[4], int tilingType, float xStep, float yStep,
            QList<Ref<Graphic>> graphics);
    // A pattern of the same name, box, tiling and steps with deep copies of the graphics.
    Ref<Pattern> deepCopy() const;

    // The PostScript body that draws the tile's graphics; the pattern library sets it. Until then the
    // body is empty.
    using TileCodeMaker = std::function<QString(const Pattern& pattern)>;
    static void setTileCodeMaker(TileCodeMaker maker);
    QString getCode() const;
    // Clears initialized and rebuilds the whole definition text.
    void createProcedure();

    const QString& patternName() const { return name_; }
    // Another name rebuilds the definition; an equal one changes nothing.
    void setPatternName(const QString& name);
    const float* bbox() const { return bbox_; }
    void setBBox(const float box[4]);
    float patternWidth() const { return bbox_[2] - bbox_[0]; }
    float patternHeight() const { return bbox_[3] - bbox_[1]; }
    float xStep() const { return xStep_; }
    float yStep() const { return yStep_; }
    void setXStep(float step) { xStep_ = step; }
    void setYStep(float step) { yStep_ = step; }
    int paintType() const { return paintType_; }
    void setPaintType(int type) { paintType_ = type & 3; }
    int tilingType() const { return tilingType_; }
    void setTilingType(int type);
    bool initialized() const { return initialized_; }
    void setInitialized(bool flag) { initialized_ = flag; }
    bool cantOverwrite() const { return cantOverwrite_; }
    int whereStored() const { return whereStored_; }
    void setWhereStored(int where) { whereStored_ = where & 7; }
    int XUID() const { return xuid_; }
    void setXUID(int xuid) { xuid_ = xuid; }
    Ref<Color> color() const { return color_; }
    // The definition text, null until built.
    const QString& paintProc() const { return paintProc_; }
    const QList<Ref<Graphic>>& graphics() const { return graphics_; }
    void setGraphicsList(QList<Ref<Graphic>> graphics) { graphics_ = std::move(graphics); }

    void encodeWithCoder(Archiver& coder) const override;
    void initWithCoder(Unarchiver& coder) override;
    void writePatFlags(Archiver& coder) const;
    void readPatFlags(Unarchiver& coder);

private:
    void setFlagsWord(std::uint32_t word);

    float bbox_[4] = {0, 0, 0, 0};
    float xStep_ = 0;
    float yStep_ = 0;
    Ref<Color> color_;
    int xuid_ = 0;
    QString paintProc_;
    QString name_;
    QList<Ref<Graphic>> graphics_;
    int paintType_ = 1;
    int tilingType_ = 0;
    bool initialized_ = false;
    bool cantOverwrite_ = false;
    int whereStored_ = UserFolder;
};
