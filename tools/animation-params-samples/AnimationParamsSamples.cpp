// Writes sample animation parameter files of both layouts into a folder, the seeds of the parameter
// reader's fuzz corpus:
//   animation-params-samples <folder>
#include "animation/AnimationParamsFile.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/AtomicFile.h"
#include "program/ProgramInstall.h"
#include <QCoreApplication>
#include <QDir>
#include <cstdio>

namespace {

// Builds one record whose fields mostly differ from one another, so that values read into the
// wrong field would show.
AnimationRecord::Parameters spin()
{
    AnimationRecord::Parameters p;
    p.bbox = NSMakeRect(10, 20, 200, 150);
    p.bgColor = Color::calibratedRGB(0.2f, 0.4f, 0.6f);
    p.numFrames = 12;
    p.startFrame = 1;
    p.sxStart = p.syStart = 0.25f;
    p.sxEnd = p.syEnd = 1;
    p.txEnd = 40;
    p.tyEnd = -30;
    // The rotation ends at a smaller number than it starts with, 350 to 10, with the clockwise
    // flag set.
    p.rotStart = 350;
    p.rotEnd = 10;
    p.loopXScale = p.loopRot = p.clockWise = true;
    p.scaleInterp = 1;
    p.transInterp = 2;
    p.rotInterp = 3;
    return p;
}

}

int main(int argc, char** argv)
{
    ProgramInstall::installLibraries();
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: animation-params-samples <folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const AnimationRecord record(spin());
    // The record encoded by itself, without what AnimationParamsFile::write does, is the content
    // of the older layout's file.
    Archiver bare;
    record.encodeWithCoder(bare);
    // The second file is written only if the first succeeded. Either failure gives exit status 1,
    // while wrong usage gives 2.
    const bool ok = AnimationParamsFile::write(record, folder.filePath(QStringLiteral("Spin.cmovie")))
                    && AtomicFile::write(folder.filePath(QStringLiteral("SpinOlderLayout.cmovie")), bare.archiverData());
    return ok ? 0 : 1;
}
