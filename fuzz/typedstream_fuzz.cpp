// Feeds arbitrary bytes to the typed-stream reader: the Unarchiver, reading every top-level value it
// can, and the structural walk of the dumper. Damage must end in an Exception, nothing worse. What
// decodes is then used as the program would use it: described, compared, copied, drawn on a
// recording context, and written again, which must read back.
#include "graphics/Graphic.h"
#include "graphics/HTMLRecord.h"
#include "platform/appkit/Color.h"
#include "platform/dps/RecordingDrawContext.h"
#include "platform/foundation/ArchiveDumper.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/Dictionary.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/List.h"
#include "platform/foundation/Unarchiver.h"
#include <QtGlobal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unordered_set>
#include <vector>

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

void useColor(const Color& color)
{
    for (Color::Kind kind : {Color::CalibratedRGB, Color::DeviceCMYK, Color::CalibratedWhite, Color::Named})
        if (Ref<Color> converted = color.colorUsingKind(kind))
            converted->isEqual(&color);
    color.colorWithAlphaComponent(0.5f)->description();
    color.toQColor();
}

void useGraphic(Graphic& graphic)
{
    Ref<Graphic> copy = graphic.copy();
    for (bool toScreen : {true, false}) {
        RecordingDrawContext context(toScreen);
        DrawContext::Focus focus(context);
        try {
            graphic.draw();
        } catch (const Exception&) {
        }
    }
}

// Every object of the graph once, containers and their elements included.
class GraphUser {
public:
    void use(const Ref<Object>& object)
    {
        std::vector<Ref<Object>> pending{object};
        while (!pending.empty()) {
            Ref<Object> next = std::move(pending.back());
            pending.pop_back();
            if (!next || !seen_.insert(next.get()).second)
                continue;
            useOne(*next);
            if (auto array = dynamic_cast<const Array*>(next.get()))
                pending.insert(pending.end(), array->objects().begin(), array->objects().end());
            else if (auto list = dynamic_cast<const List*>(next.get()))
                pending.insert(pending.end(), list->objects().begin(), list->objects().end());
            else if (auto dictionary = dynamic_cast<const Dictionary*>(next.get()))
                for (const Dictionary::Entry& entry : dictionary->entries()) {
                    pending.push_back(entry.first);
                    pending.push_back(entry.second);
                }
            else if (auto color = dynamic_cast<const Color*>(next.get()))
                pending.push_back(color->namedColor());
        }
    }

private:
    void useOne(Object& object)
    {
        object.description();
        object.isEqual(&object);
        if (auto color = dynamic_cast<const Color*>(&object))
            useColor(*color);
        else if (auto graphic = dynamic_cast<Graphic*>(&object))
            useGraphic(*graphic);
        else if (auto record = dynamic_cast<const HTMLRecord*>(&object))
            record->copy()->description();
    }

    std::unordered_set<const Object*> seen_;
};

// What the writer writes of a graph the reader made, the reader must read.
void writeAgain(const Ref<Object>& object)
{
    QByteArray again = Archiver::archivedDataWithRootObject(object.get());
    try {
        Unarchiver::unarchiveObjectWithData(again);
    } catch (const Exception& e) {
        std::fprintf(stderr, "a graph read from an archive is written in a form the reader refuses: %s\n", e.what());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool silenced = (qInstallMessageHandler(quiet), true);
    (void)silenced;
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    std::vector<Ref<Object>> roots;
    try {
        Unarchiver unarchiver(bytes);
        while (!unarchiver.isAtEnd())
            roots.push_back(unarchiver.decodeObject());
    } catch (const Exception&) {
    }
    GraphUser user;
    for (const Ref<Object>& root : roots) {
        user.use(root);
        writeAgain(root);
    }
    try {
        ArchiveDumper dumper([](int, const QString&) {});
        dumper.dump(bytes);
    } catch (const Exception&) {
    }
    return 0;
}
