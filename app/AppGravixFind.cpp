/*
 * Registers the find commands as actions that each, when run, pass their own name and the sender
 * to the shared TextFinder.
 */
#include "app/AppGravix.h"
#include "app/TextFinder.h"

void AppGravix::registerFindCommands()
{
    for (const char* command : {"orderFrontFindPanel", "findNext", "findPrevious", "findNextAndOrderFindPanelOut",
                                "replace", "replaceAndFind", "replaceAll"}) {
        const QString action = QString::fromLatin1(command);
        addAction(action, [action](Object* sender) { TextFinder::sharedInstance().performAction(action, sender); });
    }
}
