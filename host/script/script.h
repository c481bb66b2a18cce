#pragma once
// Scripts in the Oracle shell's syntax: a statement ends with ";" at the end of a line, a block (BEGIN or
// DECLARE) ends with a line holding only "/", lines starting with "--" are comments.

#include <string>
#include <vector>

namespace host {

struct ScriptCommand {
    std::string Text;  // the statement without its final ";", or the whole block
    int Line = 0;      // first line of the command in the script
};

class ScriptReader {
public:
    // Feeds one line; returns true when a command is complete (taken with Take()).
    bool Feed(const std::string& line);
    ScriptCommand Take();
    bool Pending() const { return !FLines.empty(); }  // a command has begun
    // The rest at the end of the script: a command whose terminator never came.
    bool Finish(ScriptCommand& out);

private:
    std::vector<std::string> FLines;
    int FLine = 0;
    int FStart = 0;
    bool FBlock = false;
    ScriptCommand FReady;
};

std::vector<ScriptCommand> SplitScript(const std::string& text);

}  // namespace host
