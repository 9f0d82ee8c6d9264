#pragma once
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class GraphicView;

// A set of page commands that a higher layer adds to every page, such as the Path menu of the effect
// graphics: one is made for each page as the page is made, adds its actions to the page's action table
// and says whether each of them is enabled. The sets are registered by their library's install function
// at start-up, before any page is made; this list is the page's one extension point for commands.
class PageCommandSet {
public:
    using Maker = std::function<std::unique_ptr<PageCommandSet>(GraphicView& page)>;

    virtual ~PageCommandSet() = default;

    // Adds the set's actions to its page.
    virtual void registerCommands() = 0;
    // Whether the command is enabled for the page's selection; none for an action that is not the set's.
    virtual std::optional<bool> validateCommand(const QString& action) const = 0;

    // Registers the set of the name for every page made afterwards; registering a name again replaces
    // its set.
    static void registerSet(const QString& name, Maker maker);
    // One of each registered set for the page, in the order they were first registered.
    static std::vector<std::unique_ptr<PageCommandSet>> makeFor(GraphicView& page);
};
