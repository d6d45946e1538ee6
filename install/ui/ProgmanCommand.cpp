/*
 * Builds the command text in one string, the group first and then the items in list order, each
 * name passing through Argument.
 */
#include "install/ui/ProgmanCommand.h"

#include <algorithm>

namespace {

std::string Argument(std::string text)
{
    if (text.find_first_of(" ,()[]\"") == std::string::npos)
        return text;
    // A quote inside would end the argument early: My "App" becomes "My App".
    std::erase(text, '"');
    return '"' + text + '"';
}

}  // namespace

std::string ProgmanCommand(const std::string& group, const std::vector<ProgmanItem>& items)
{
    std::string command = "[CreateGroup(" + Argument(group) + ")]";
    for (const ProgmanItem& item : items)
        command += "[AddItem(" + Argument(item.path) + "," + Argument(item.title) + ")]";
    return command;
}
