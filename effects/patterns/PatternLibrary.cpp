/*
 * Connects the pattern library to the page and drawing code, which reach it through what install()
 * hands over: a services object, two archive hooks and the raster painter. Drawing asks by name,
 * and the current context is then given the definition it lacks. Pages work in both directions:
 * names in use become pattern objects, and objects read back are offered to the library. A pattern
 * file opened for the editor takes neither path and goes straight to the caller.
 */
#include "effects/patterns/PatternLibrary.h"
#include "canvas/page/PageArchiveHooks.h"
#include "canvas/PatternServices.h"
#include "effects/patterns/Pattern.h"
#include "effects/patterns/PatternTilePainter.h"
#include "platform/dps/RasterDrawContext.h"
#include "platform/dps/DrawContext.h"
#include "platform/appkit/presenters/Presenter.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/StringTable.h"

namespace {

class RegistryServices : public PatternServices {
public:
    bool patternExists(const QString& name) const override { return Pattern::patternExists(name); }
    void definePattern(const QString& name) override
    {
        DrawContext* context = DrawContext::current();
        const Ref<Pattern> pattern = Pattern::patternForName(name);
        // A context that already holds this revision is left alone, so repeated fills send
        // nothing; once the pattern's revision changes, the next call defines it again.
        if (context && pattern && !context->hasDefinedPattern(name, pattern->revision()))
            pattern->initProcInServer();
    }
    Ref<Object> readPatternFromPasteboard(Pasteboard* pasteboard) override
    {
        return Pattern::readPatternFromPasteboard(pasteboard);
    }
    Ref<Object> checkPattern(const Ref<Object>& pattern) override
    {
        Ref<Pattern> dropped = refCast<Pattern>(pattern);
        return dropped ? Pattern::checkPattern(dropped) : nullptr;
    }
};

QList<Ref<Object>> patternsNamed(const QStringList& names)
{
    QList<Ref<Object>> patterns;
    // A name without a registered pattern is skipped, so the result can be shorter than the list
    // of names.
    for (const QString& name : names)
        if (Ref<Pattern> pattern = Pattern::patternForName(name))
            patterns.append(pattern);
    return patterns;
}

// The patterns a page carries, last to first: a new name joins the library, a known one keeps the
// library's pattern. Names that cannot be taken are logged; the page's graphics keep them.
void checkAndLoadPatterns(const QList<Ref<Object>>& list)
{
    // Because a known name keeps the library's pattern, the entry nearest the end wins when two in
    // the list share a new name.
    for (auto it = list.crbegin(); it != list.crend(); ++it) {
        Ref<Pattern> pattern = refCast<Pattern>(*it);
        if (!pattern)
            continue;
        if (!Pattern::isAcceptableName(pattern->patternName())) {
            qWarning("PATTERN: a document's pattern %s is not loaded: its name cannot be used",
                     qPrintable(pattern->patternName()));
            continue;
        }
        Pattern::addPattern(pattern);
        // Looked up again because the library may hold another object under this name than the
        // page's; the flag must be cleared on the one in use.
        if (Ref<Pattern> registered = Pattern::patternForName(pattern->patternName()))
            registered->setInitialized(false);
    }
}

}

void PatternLibrary::install()
{
    // Static, because only its address is handed over and must stay valid after install() returns.
    static RegistryServices services;
    PatternServices::setShared(&services);
    PageArchiveHooks& hooks = PageArchiveHooks::shared();
    hooks.patternsNamed = patternsNamed;
    hooks.checkAndLoadPatterns = checkAndLoadPatterns;
    RasterDrawContext::setPatternPainter(PatternTilePainter::paint);
}

Ref<Object> PatternLibrary::openPatternFile(const QString& path)
{
    // Stays null both when reading raises and when it answers null, so the two failures share one
    // alert.
    Ref<Pattern> pattern;
    try {
        pattern = Pattern::readPatternFromFile(path);
    } catch (const Exception& e) {
        qWarning("PATTERN: %s could not be read: %s", qPrintable(path), qPrintable(e.reason()));
    }
    if (!pattern) {
        NSRunAlertPanel(localized(QStringLiteral("vorlanLib"), QStringLiteral("Open")),
                        localized(QStringLiteral("vorlanLib"), QStringLiteral("Can't open file.")),
                        localized(QStringLiteral("vorlanLib"), QStringLiteral("OK")));
        return {};
    }
    if (!Pattern::isAcceptableName(pattern->patternName())) {
        Pattern::refuseName(pattern->patternName());
        return {};
    }
    return pattern;
}
