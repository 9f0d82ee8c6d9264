/*
 * Lists the find commands by name and hands each one on to the shared TextFinder, keeping no
 * search state itself.
 */
#include "app/panels/FindCommands.h"
#include "app/panels/TextFinder.h"

const QStringList& FindCommands::names()
{
    static const QStringList commands = {
        QStringLiteral("orderFrontFindPanel"), QStringLiteral("findNext"),       QStringLiteral("findPrevious"),
        QStringLiteral("findNextAndOrderFindPanelOut"), QStringLiteral("replace"), QStringLiteral("replaceAndFind"),
        QStringLiteral("replaceAll")};
    return commands;
}

// The command goes on as given, without a check against names().
void FindCommands::perform(const QString& command, Object* sender)
{
    TextFinder::sharedInstance().performAction(command, sender);
}
