/*
 * Holds an animation's parameters, turns them into per-frame tables for playing, and carries them
 * to and from archives and parameter files. fillArrays builds tables from the parameters through
 * the caller's filler and freeArrays drops them; loading new parameters drops them too, so old
 * tables never outlive the values they came from. Both file directions go through encodeWithCoder
 * and initWithCoder, whose fields must stay in the same order and types.
 */
#include "graphics/AnimationRecord.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Unarchiver.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/RegularFile.h"
#include <cmath>

QUILLO_DEFINE_CLASS(AnimationRecord, Object)
QUILLO_ARCHIVABLE(AnimationRecord, 0)

namespace {

// The angle in (0, 360] that turns by the given difference, modulo full turns.
float turnCovering(float difference)
{
    // fmod keeps the sign of its first argument: -90 stays -90 and becomes 270 below, while 0 and
    // 720 both give 0 and become 360.
    float turn = std::fmod(difference, 360.0f);
    if (!(turn > 0))
        turn += 360;
    return turn;
}

}

void AnimationRecord::fillArrays(AnimationArrayFiller& filler)
{
    // Also bounds n, so the n + 1 below can neither overflow nor ask for a huge table.
    if (!isPlayable())
        return;
    const int n = p_.numFrames;
    // One moving axis is enough to fill both tables; the other axis then gets its equal start and
    // end.
    if (useScale()) {
        scaleXs_.assign(n + 1, 0);
        scaleYs_.assign(n + 1, 0);
        filler.fillFloatArray(scaleXs_.data(), n, p_.sxStart, p_.sxEnd, p_.scaleInterp, p_.loopXScale, false);
        filler.fillFloatArray(scaleYs_.data(), n, p_.syStart, p_.syEnd, p_.scaleInterp, p_.loopYScale, false);
    }
    if (useTrans()) {
        transXs_.assign(n + 1, 0);
        transYs_.assign(n + 1, 0);
        // Position passes true for loopIsRelative, where scale and rotation pass false.
        filler.fillFloatArray(transXs_.data(), n, p_.txStart, p_.txEnd, p_.transInterp, p_.loopXTrans, true);
        filler.fillFloatArray(transYs_.data(), n, p_.tyStart, p_.tyEnd, p_.transInterp, p_.loopYTrans, true);
    }
    if (useRot()) {
        // A clockwise run goes down from the start, a counter-clockwise one up: the angle it covers is
        // the other end's distance modulo a full turn, and a whole number of turns is one full turn.
        float start = p_.rotStart, end = p_.rotEnd;
        // Clockwise from 10 to 350 covers 20 degrees, so the run goes from 370 down to 350. A
        // clockwise run that already goes down is left alone, so 720 to 0 keeps its two turns.
        // Only the local copies change, not p_.
        if (p_.clockWise && start < end)
            start = end + turnCovering(start - end);
        else if (!p_.clockWise && !(start < end))
            end = start + turnCovering(end - start);
        rotations_.assign(n + 1, 0);
        filler.fillFloatArray(rotations_.data(), n, start, end, p_.rotInterp, p_.loopRot, false);
    }
}

void AnimationRecord::freeArrays()
{
    // Swapping with an empty vector also gives the memory back, which clear() need not do.
    for (auto* values : {&scaleXs_, &scaleYs_, &transXs_, &transYs_, &rotations_})
        std::vector<float>().swap(*values);
}

void AnimationRecord::encodeWithCoder(Archiver& coder) const
{
    Object::encodeWithCoder(coder);
    // A filler value that initWithCoder reads and ignores; both sides must keep it or the later
    // fields shift.
    coder.encodeValues("i", 0);
    coder.encodeRect(p_.bbox);
    coder.encodeObject(p_.bgColor);
    // loopYTrans goes before loopXTrans here, and the reader takes them in the same order.
    coder.encodeValues("ccccccciiiii", p_.useAlpha, p_.loopXScale, p_.loopYScale, p_.loopYTrans, p_.loopXTrans,
                       p_.loopRot, p_.clockWise, p_.scaleInterp, p_.rotInterp, p_.transInterp, p_.numFrames,
                       p_.startFrame);
    coder.encodeValues("ffffffffff", p_.sxStart, p_.syStart, p_.sxEnd, p_.syEnd, p_.txStart, p_.tyStart, p_.txEnd,
                       p_.tyEnd, p_.rotStart, p_.rotEnd);
}

void AnimationRecord::initWithCoder(Unarchiver& coder)
{
    Object::initWithCoder(coder);
    // Decoding into a local leaves p_ as it was if a later read throws.
    Parameters p;
    int unused = 0;
    coder.decodeValues("i", &unused);
    p.bbox = coder.decodeRect();
    p.bgColor = coder.decodeObjectOfClass<Color>();
    coder.decodeValues("ccccccciiiii", &p.useAlpha, &p.loopXScale, &p.loopYScale, &p.loopYTrans, &p.loopXTrans,
                       &p.loopRot, &p.clockWise, &p.scaleInterp, &p.rotInterp, &p.transInterp, &p.numFrames,
                       &p.startFrame);
    // Only the upper bound is tested: a count of 0 or less loads, and isPlayable() then keeps it
    // from playing.
    if (p.numFrames > MaxFrames)
        coder.raiseDamaged(QStringLiteral("an animation of %1 frames").arg(p.numFrames));
    coder.decodeValues("ffffffffff", &p.sxStart, &p.syStart, &p.sxEnd, &p.syEnd, &p.txStart, &p.tyStart, &p.txEnd,
                       &p.tyEnd, &p.rotStart, &p.rotEnd);
    freeArrays();
    p_ = p;
}

bool AnimationRecord::writeAnimationToFile(const QString& path) const
{
    Archiver archiver;
    encodeWithCoder(archiver);
    return AtomicFile::write(path, archiver.archiverData());
}

bool AnimationRecord::animationRecordFromFile(const QString& path)
{
    const QByteArray bytes = RegularFile::read(path, MaxFileBytes, RegularFile::FollowLinks);
    const Ref<AnimationRecord> read = bytes.isNull() ? nullptr : fromData(bytes);
    if (!read)
        return false;
    // Reached only after a complete read, so a failed one leaves this record and its tables
    // untouched.
    p_ = read->p_;
    freeArrays();
    return true;
}

Ref<AnimationRecord> AnimationRecord::fromData(const QByteArray& bytes)
{
    try {
        Unarchiver unarchiver(bytes);
        Ref<AnimationRecord> record = makeRef<AnimationRecord>();
        record->initWithCoder(unarchiver);
        return record;
    } catch (const Exception&) {
        return nullptr;
    }
}

Ref<AnimationRecord> AnimationRecord::fromFile(const QString& path)
{
    Ref<AnimationRecord> record = makeRef<AnimationRecord>();
    return record->animationRecordFromFile(path) ? record : nullptr;
}
