/*
 * Owns a temporary copy of the data tree and can make it the process's working folder. A non-empty
 * previousDirectory marks the entered state: enter() refuses to nest, and leave() does nothing
 * when not entered.
 */
#include "tests/support/StagedTree.h"

#include "tests/support/Process.h"

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>

namespace pelk::test {

namespace fs = std::filesystem;

StagedTree::StagedTree() : dir(makeStagedCopy()) {}

StagedTree::~StagedTree() {
    // Leaving comes first, so the process does not stand in a deleted folder.
    leave();
    if (!dir.empty()) removeTree(dir);
}

void StagedTree::write(const std::string& relative, const std::string& content) const {
    std::ofstream(path(relative), std::ios::binary | std::ios::trunc) << content;
}

bool StagedTree::remove(const std::string& relative) const {
    const fs::path full = path(relative);
    std::error_code error;
    if (!fs::is_directory(full)) return fs::remove(full, error);
    bool any = false;
    // The removal stands before "|| any", so short-circuiting cannot skip later files once one is
    // gone.
    for (const auto& entry : fs::directory_iterator(full, error)) any = fs::remove(entry.path(), error) || any;
    return any;
}

bool StagedTree::enter() {
    if (dir.empty() || !previousDirectory.empty()) return false;
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd) || chdir(dir.c_str()) != 0) return false;
    previousDirectory = cwd;
    return true;
}

bool StagedTree::leave() {
    if (previousDirectory.empty()) return true;
    const bool back = chdir(previousDirectory.c_str()) == 0;
    // Cleared even when chdir failed, so a second leave() returns true without trying again.
    previousDirectory.clear();
    return back;
}

}  // namespace pelk::test
