/*
 * Keeps the makers in a list built on first use and runs them in its order for each page.
 */
#include "canvas/page/PageCommandSet.h"
#include <utility>

namespace {

std::vector<std::pair<QString, PageCommandSet::Maker>>& registeredSets()
{
    static std::vector<std::pair<QString, PageCommandSet::Maker>> sets;
    return sets;
}

}

void PageCommandSet::registerSet(const QString& name, Maker maker)
{
    for (auto& [registered, existing] : registeredSets())
        if (registered == name) {
            // Replaced in place, so the set keeps its position in the order.
            existing = std::move(maker);
            return;
        }
    registeredSets().emplace_back(name, std::move(maker));
}

std::vector<std::unique_ptr<PageCommandSet>> PageCommandSet::makeFor(GraphicView& page)
{
    std::vector<std::unique_ptr<PageCommandSet>> sets;
    for (const auto& [name, maker] : registeredSets())
        if (std::unique_ptr<PageCommandSet> set = maker(page))
            sets.push_back(std::move(set));
    return sets;
}
