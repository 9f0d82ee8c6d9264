#pragma once
#include "effects/patterns/PatternRegistry.h"
#include "effects/patterns/PatternTiles.h"
#include "graphics/Graphic.h"
#include "platform/appkit/Color.h"
#include "platform/foundation/Object.h"
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>

class Archiver;
class Pasteboard;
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
    static inline const QString DefaultPatternName = QStringLiteral("Default_Pattern");
    static inline const QString FileExtension = QStringLiteral("pattern");
    static inline const QString PasteboardType = QStringLiteral("Vorlan Pattern Drag and Drop Type");
    // Longest name taken from outside.
    static constexpr int MaxNameLength = 100;

    // ---- The registry (PatternRegistry): one process-wide table from name to pattern.
    using Registry = PatternRegistry::Table;
    static Registry& patternHash();
    static int patternCount();
    static Ref<Pattern> patternForName(const QString& name);
    // NO for the empty name.
    static bool patternExists(const QString& name);
    static bool isPatternFile(const QString& extension);
    // Makes the named pattern the current colour; a pattern that fails is logged and drawing goes on.
    static void setPatternNamed(const QString& name);
    // Registers a new pattern and writes its file into the user's folder, through the pattern palette
    // when there is one; NO when the name is taken.
    static bool addPattern(const Ref<Pattern>& pattern);
    // Deletes a pattern's file and forgets it; "Default_Pattern" stays (with an alert).
    static bool removePattern(const Ref<Pattern>& pattern);
    // A dropped pattern handed out by the editor's preview (XUID 1) is offered to the palette, which asks
    // when its name is taken (without a palette it is registered when its name is free); answers the
    // registered pattern of its name, null when the palette refused it. Others come back unchanged.
    static Ref<Pattern> checkPattern(const Ref<Pattern>& pattern);
    // Forgets the registry, so that the next use loads the folders again.
    static void forgetRegistry();

    // ---- Folders; an empty answer means there is none.
    static QString getPatternDir();
    static QString getLocalLibDirAlternate(bool network);
    static QString getOwnPatterns();
    static QString folderFor(int whereStored);
    static QString pathForPattern(const Pattern& pattern);
    static void initializeHash(Registry& registry);
    static void loadDirEntries(const QString& folder, Registry& registry, int whereStored);

    // ---- Files and the pasteboard (PatternFiles)
    static bool isAcceptableName(const QString& name);
    static QString fileInFolder(const QString& folder, const QString& name);
    static void refuseName(const QString& name);
    static QByteArray dataForPattern(const Pattern& pattern);
    // Raises when the data is damaged.
    static Ref<Pattern> readPatternFromData(const QByteArray& data);
    static bool writePatternToFile(const Pattern& pattern, const QString& path);
    // Writes the user's copy; the first failure of a session is shown to the user.
    static bool writePatternToOwnFile(const Pattern& pattern);
    // Null when the file cannot be read; raises when it is damaged. With offerRename, a stored name
    // that differs from an acceptable file name may be changed to it (the user is asked).
    static Ref<Pattern> readPatternFromFile(const QString& path, bool offerRename = true);
    static Ref<Pattern> readPatternFromOldFile(const QString& path);
    static bool writePatternToPasteboard(const Pattern& pattern, Pasteboard* pasteboard);
    // Null when the pasteboard holds no pattern, a damaged one or one whose name cannot be taken.
    static Ref<Pattern> readPatternFromPasteboard(Pasteboard* pasteboard);

    // ---- Patterns inside tiles (PatternTiles). A paint procedure only selects the patterns it uses;
    // the job defines them before the pattern using them.
    using TileScope = PatternTiles::Scope;
    static bool isUsableInCurrentTile(const QString& name);
    // Whether a paint procedure is being made (definitions then wait for the job).
    static bool isMakingTileCode();
    // The registered patterns that the tile's graphics fill with, groups searched, in drawing order.
    QStringList tilePatternNames() const;
    // Whether the tile's patterns, or theirs in turn, include the named one.
    bool tileLeadsTo(const QString& name) const;

    Pattern() = default;
    // Takes over the graphics (coordinates relative to the tile's lower-left corner) and builds the
    // definition; paint type 1.
    Pattern(const QString& name, const float bbox[4], int tilingType, float xStep, float yStep,
            QList<Ref<Graphic>> graphics);
    // A pattern of the same name, box, tiling and steps with deep copies of the graphics.
    Ref<Pattern> deepCopy() const;

    // The PostScript body that draws the tile's graphics; InspectorsInstall sets it (the pattern editor's
    // offscreen page makes it). Until then the body is empty.
    using TileCodeMaker = std::function<QString(const Pattern& pattern)>;
    static void setTileCodeMaker(TileCodeMaker maker);
    QString getCode() const;
    // Clears initialized and rebuilds the whole definition text.
    void createProcedure();
    // The definition text built from the tile as it is now.
    QString definitionText() const;
    // Defines the pattern in the current context once and selects it as the colour.
    void set();
    // Sends the definition to the current context, after those of the patterns its tile uses that the
    // context lacks.
    void initProcInServer();

    const QString& patternName() const { return name_; }
    // Another name rebuilds the definition; an equal one changes nothing.
    void setPatternName(const QString& name);
    const float* bbox() const { return bbox_; }
    void setBBox(const float box[4]);
    // Grows whenever the tile's drawing may have changed (definition, box, steps, graphics).
    int revision() const { return revision_; }
    float patternWidth() const { return bbox_[2] - bbox_[0]; }
    float patternHeight() const { return bbox_[3] - bbox_[1]; }
    float xStep() const { return xStep_; }
    float yStep() const { return yStep_; }
    void setXStep(float step) { xStep_ = step; ++revision_; }
    void setYStep(float step) { yStep_ = step; ++revision_; }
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
    void setGraphicsList(QList<Ref<Graphic>> graphics) { graphics_ = std::move(graphics); ++revision_; }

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
    int revision_ = 0;
};
