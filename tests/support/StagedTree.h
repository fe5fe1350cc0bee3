#pragma once
// A private copy of the staged data tree (PELK_Zorvel/...) in a fresh temporary folder,
// for tests that change or break files or let the game write there. The process may
// enter it as its working folder; the destructor leaves it and removes it.
#include <string>

namespace pelk::test {

class StagedTree {
public:
    StagedTree();
    ~StagedTree();
    StagedTree(const StagedTree&) = delete;
    StagedTree& operator=(const StagedTree&) = delete;

    bool ok() const { return !dir.empty(); }
    std::string path(const std::string& relative) const { return dir + "/" + relative; }
    // Replaces a data file's contents.
    void write(const std::string& relative, const std::string& content) const;
    // Removes a file, or every file in a folder (the folder stays).
    bool remove(const std::string& relative) const;

    // Makes the copy the working folder until leave(); false when it cannot.
    bool enter();
    // Back to the working folder enter() found; false when that fails.
    bool leave();

    const std::string dir;  // empty when the copy could not be made

private:
    std::string previousDirectory;  // set while entered
};

}  // namespace pelk::test
