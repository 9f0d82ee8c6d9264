#include "canvas/PatternServices.h"
#include "canvas/page/GraphicKinds.h"
#include "graphics/AttributeTable.h"
#include "graphics/Graphic.h"

namespace {

class NoPatterns : public PatternServices {
public:
    bool patternExists(const QString&) const override { return false; }
    void definePattern(const QString&) override {}
};

NoPatterns noPatterns;
// Not owned: the object set here must outlive its use, or be replaced by null first.
PatternServices* sharedPatternServices = nullptr;

}

PatternServices& PatternServices::shared()
{
    return sharedPatternServices ? *sharedPatternServices : noPatterns;
}

void PatternServices::setShared(PatternServices* services)
{
    sharedPatternServices = services;
}

QStringList PatternServices::patternNamesOf(const QList<Ref<Graphic>>& graphics)
{
    const AttributeTable& table = AttributeTable::shared();
    QStringList names;
    for (auto it = graphics.crbegin(); it != graphics.crend(); ++it) {
        Graphic& graphic = **it;
        if (GraphicKinds::isGroup(&graphic)) {
            QList<Ref<Graphic>> nested;
            for (Graphic* component : GraphicKinds::components(&graphic))
                nested.append(Ref<Graphic>(component));
            // The nested call removes duplicates only within its group, so its names are checked
            // again against those already collected.
            for (const QString& name : patternNamesOf(nested))
                if (!names.contains(name))
                    names.append(name);
            continue;
        }
        auto usePattern = table.get(graphic, QStringLiteral("usePattern"));
        if (!usePattern || !usePattern->toBool())
            continue;
        auto patternName = table.get(graphic, QStringLiteral("patternName"));
        if (!patternName)
            continue;
        QString name = patternName->toString();
        if (shared().patternExists(name) && !names.contains(name))
            names.append(name);
    }
    return names;
}
