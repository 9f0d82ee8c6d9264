#pragma once
#include "platform/appkit/Color.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/Object.h"
#include <QString>
#include <vector>

class Archiver;
class Unarchiver;

// Fills a per-frame table; the animator's ramp implements it.
class AnimationArrayFiller {
public:
    virtual ~AnimationArrayFiller() = default;
    virtual void fillFloatArray(float* values, int count, float start, float end, int method, bool loop,
                                bool loopIsRelative) = 0;
};

// The parameters of a graphic's animation: frames, how scale, position and rotation run from a start to
// an end value and by which interpolation, which movements loop, the rotation's direction, the frames'
// background and the area they show; and, while the animator plays it, the per-frame tables.
class AnimationRecord : public Object {
    QUILLO_CLASS(AnimationRecord)
public:
    // A frame count beyond this is damage, not an animation.
    static constexpr int MaxFrames = 100000;
    // A file of the record's values is a few hundred bytes; a larger one is no record.
    static constexpr qint64 MaxFileBytes = 1024 * 1024;

    struct Parameters {
        NSRect bbox;
        Ref<Color> bgColor;
        int numFrames = 0;
        int startFrame = 0;
        float sxStart = 0, syStart = 0, sxEnd = 0, syEnd = 0;
        float txStart = 0, tyStart = 0, txEnd = 0, tyEnd = 0;
        float rotStart = 0, rotEnd = 0;
        bool useAlpha = false;
        bool loopXScale = false, loopYScale = false;
        bool loopXTrans = false, loopYTrans = false;
        bool loopRot = false;
        bool clockWise = false;
        int scaleInterp = 0, transInterp = 0, rotInterp = 0;
    };

    // Every number 0, every flag off, no colour, no tables.
    AnimationRecord() = default;
    explicit AnimationRecord(const Parameters& parameters) : p_(parameters) {}

    const Parameters& parameters() const { return p_; }
    NSRect bRect() const { return p_.bbox; }
    Ref<Color> bgColor() const { return p_.bgColor; }
    int numFrames() const { return p_.numFrames; }
    int startFrame() const { return p_.startFrame; }
    int scaleInterpolation() const { return p_.scaleInterp; }
    int transInterpolation() const { return p_.transInterp; }
    int rotInterpolation() const { return p_.rotInterp; }
    float sxStart() const { return p_.sxStart; }
    float syStart() const { return p_.syStart; }
    float sxEnd() const { return p_.sxEnd; }
    float syEnd() const { return p_.syEnd; }
    float txStart() const { return p_.txStart; }
    float tyStart() const { return p_.tyStart; }
    float txEnd() const { return p_.txEnd; }
    float tyEnd() const { return p_.tyEnd; }
    float rotStart() const { return p_.rotStart; }
    float rotEnd() const { return p_.rotEnd; }
    bool hasAlpha() const { return p_.useAlpha; }
    bool loopRotation() const { return p_.loopRot; }
    bool clockwise() const { return p_.clockWise; }
    bool loopXTrans() const { return p_.loopXTrans; }
    bool loopYTrans() const { return p_.loopYTrans; }
    bool loopXScale() const { return p_.loopXScale; }
    bool loopYScale() const { return p_.loopYScale; }

    // Whether a channel moves: its start differs from its end.
    bool useScale() const { return p_.sxEnd != p_.sxStart || p_.syEnd != p_.syStart; }
    bool useTrans() const { return p_.txEnd != p_.txStart || p_.tyEnd != p_.tyStart; }
    bool useRot() const { return p_.rotEnd != p_.rotStart; }
    // A record with fewer than one frame (or a damaged count) cannot be played.
    bool isPlayable() const { return p_.numFrames >= 1 && p_.numFrames <= MaxFrames; }

    // The per-frame tables, numFrames + 1 entries each, null outside fillArrays ... freeArrays.
    const float* scaleXs() const { return table(scaleXs_); }
    const float* scaleYs() const { return table(scaleYs_); }
    const float* transXs() const { return table(transXs_); }
    const float* transYs() const { return table(transYs_); }
    const float* rotations() const { return table(rotations_); }
    // Builds the tables of the channels in use; a record that cannot be played gets none.
    void fillArrays(AnimationArrayFiller& filler);
    void freeArrays();

    // The same parameters, without tables.
    Ref<AnimationRecord> copy() const { return makeRef<AnimationRecord>(p_); }

    void encodeWithCoder(Archiver& coder) const override;
    void initWithCoder(Unarchiver& coder) override;

    // The bare field form of a parameter file: the record's own values without an object around them,
    // written atomically. NO when the file could not be written.
    bool writeAnimationToFile(const QString& path) const;
    // Reads the bare field form into this record; NO (and the record unchanged) when the file is not a
    // regular file of at most MaxFileBytes or does not hold a record.
    bool animationRecordFromFile(const QString& path);
    // A new record read from a file, or from bytes, of the bare field form; null when they hold none.
    static Ref<AnimationRecord> fromFile(const QString& path);
    static Ref<AnimationRecord> fromData(const QByteArray& bytes);

private:
    static const float* table(const std::vector<float>& values) { return values.empty() ? nullptr : values.data(); }

    Parameters p_;
    std::vector<float> scaleXs_, scaleYs_, transXs_, transYs_, rotations_;
};
