// Runs the fuzz target named by the first argument over every file in the folders given after it, so
// that the corpus and every input that ever failed are replayed in normal builds; all targets are in
// this one program. The run fails when the target is unknown, a folder is missing or the corpus (the
// first folder) holds no input: a replay over nothing would pass without testing anything. Files whose
// names start with "." are not inputs. Each input is replayed twice, and the run fails when the second
// replay leaves more widgets alive than the first did: a target must release what it made for an input,
// or a long fuzzing run reaches its memory limit and reports an out-of-memory that is no finding.
#include "fuzz/replay/ReplayTargets.h"
#include "program/ProgramInstall.h"
#include <QApplication>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

namespace {

// The widgets alive, those waiting for deletion included; none where the target made no QApplication.
qsizetype liveWidgets()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) ? QApplication::allWidgets().size() : 0;
}

}

int main(int argc, char** argv)
{
    ProgramInstall::installLibraries();
    namespace fs = std::filesystem;
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s TARGET FOLDER...\n", argv[0]);
        return 1;
    }
    const ReplayTarget* target = nullptr;
    for (std::size_t t = 0; t < replayTargetCount; ++t)
        if (std::string_view(replayTargets[t].name) == argv[1])
            target = &replayTargets[t];
    if (!target) {
        std::fprintf(stderr, "no fuzz target %s\n", argv[1]);
        return 1;
    }
    int replayed = 0;
    for (int i = 2; i < argc; ++i) {
        std::error_code error;
        if (!fs::is_directory(argv[i], error)) {
            std::fprintf(stderr, "no folder %s\n", argv[i]);
            return 1;
        }
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(argv[i], error))
            if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
                files.push_back(entry.path());
        if (files.empty() && i == 2) {
            std::fprintf(stderr, "no inputs to replay in %s\n", argv[i]);
            return 1;
        }
        std::sort(files.begin(), files.end());
        for (const fs::path& path : files) {
            std::ifstream in(path, std::ios::binary);
            std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const auto* input = reinterpret_cast<const std::uint8_t*>(bytes.data());
            target->testOneInput(input, bytes.size());
            const qsizetype kept = liveWidgets();
            target->testOneInput(input, bytes.size());
            if (liveWidgets() > kept) {
                std::fprintf(stderr, "%s keeps %lld more widgets alive after each replay of %s\n", argv[1],
                             static_cast<long long>(liveWidgets() - kept), path.c_str());
                return 1;
            }
            ++replayed;
        }
    }
    std::printf("replayed %d inputs\n", replayed);
    return 0;
}
