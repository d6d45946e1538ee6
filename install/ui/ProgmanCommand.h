// The command text that asks Program Manager for the group and its items:
//   [CreateGroup(group)][AddItem(path,title)]...
// with nothing between the commands. An argument that holds a blank or one
// of , ( ) [ ] " is put in double quotes (its own quotes dropped), so that it
// stays one argument; plain names go as they are.
#pragma once

#include <string>
#include <vector>

struct ProgmanItem {
    std::string path;
    std::string title;
};

std::string ProgmanCommand(const std::string& group, const std::vector<ProgmanItem>& items);
