#include "track/TrackFile.h"

#include "platform/CNumber.h"
#include "platform/RegularFile.h"
#include "track/PieceKinds.h"

#include <glm/gtc/type_ptr.hpp>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <limits.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace pelk {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool isElementKeyword(std::string_view word) { return isPieceKeyword(word) || word == "ring"; }

class WordReader {
public:
    explicit WordReader(std::string_view input) : text(input) {}

    // The next run of non-blank characters; false at the end of the text.
    bool nextWord(std::string_view& word) {
        skipSpace();
        if (pos >= text.size()) return false;
        const std::size_t start = pos;
        while (pos < text.size() && !isSpace(text[pos])) ++pos;
        word = text.substr(start, pos - start);
        return true;
    }

    enum class Number { Missing, Unusable, Read };

    // Like scanf "%f": the longest number at the front of the next word. Missing
    // leaves the word to be read as a word; Unusable (nan, inf, beyond float
    // range) consumes it but gives no value, so it never reaches physics or GL.
    Number nextNumber(float& value) {
        skipSpace();
        std::size_t end = pos;
        while (end < text.size() && !isSpace(text[end])) ++end;
        if (end == pos) return Number::Missing;
        const std::string word(text.substr(pos, end - pos));  // strtof wants a terminator
        // In the "C" locale, so a file saved on one machine reads the same on another.
        char* stop = nullptr;
        const float parsed = platform::strtofC(word.c_str(), &stop);
        const std::size_t used = static_cast<std::size_t>(stop - word.c_str());
        if (used == 0) return Number::Missing;
        pos += used;
        if (!std::isfinite(parsed)) return Number::Unusable;
        value = parsed;
        return Number::Read;
    }

private:
    void skipSpace() {
        while (pos < text.size() && isSpace(text[pos])) ++pos;
    }

    std::string_view text;
    std::size_t pos = 0;
};

bool writeAll(int fd, const std::string& content) {
    const char* data = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

// Permissions for a file that does not exist yet, as an ordinary create would give.
mode_t defaultFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

namespace {

// False, once limit records are read and more follow.
bool parseTrackUpTo(std::string_view text, TrackFileData& out, std::size_t limit) {
    WordReader reader(text);
    std::string_view word;
    // Words of any length are compared whole, so an overlong word is simply
    // not a keyword; nothing is ever cut into pieces that could become one.
    while (reader.nextWord(word)) {
        if (isElementKeyword(word)) {
            if (out.records.size() >= limit) return false;
            TrackRecord record{std::string(word), glm::mat4(1.0f)};
            float* elements = glm::value_ptr(record.matrix);
            // Column by column; a word that is not a number ends the record
            // early and is read again as the next word.
            for (int i = 0; i < 16; ++i) {
                float value = 0.0f;
                const WordReader::Number result = reader.nextNumber(value);
                if (result == WordReader::Number::Missing) break;
                if (result == WordReader::Number::Read) elements[i] = value;
            }
            out.records.push_back(std::move(record));
        } else if (word == "besttime") {
            float value = 0.0f;
            if (reader.nextNumber(value) == WordReader::Number::Read) out.bestTime = static_cast<double>(value);
        }
    }
    return true;
}

}  // namespace

void parseTrack(std::string_view text, TrackFileData& out) {
    parseTrackUpTo(text, out, static_cast<std::size_t>(-1));
}

bool readTrackFile(const std::string& path, TrackFileData& out) {
    TrackReadProblem problem;
    return readTrackFile(path, out, problem);
}

bool readTrackFile(const std::string& path, TrackFileData& out, TrackReadProblem& problem) {
    std::string text;
    int error = 0;
    if (!platform::readRegularFile(path, maxTrackFileBytes, text, error, problem.why)) {
        problem.missing = error == ENOENT;
        return false;
    }
    TrackFileData parsed;
    parsed.bestTime = out.bestTime;
    if (!parseTrackUpTo(text, parsed, maxTrackRecords)) {
        problem.why = "more than " + std::to_string(maxTrackRecords) + " pieces and rings";
        return false;
    }
    out.records.insert(out.records.end(), std::make_move_iterator(parsed.records.begin()),
                       std::make_move_iterator(parsed.records.end()));
    out.bestTime = parsed.bestTime;
    return true;
}

std::string formatTrack(const std::vector<TrackElement>& pieces, const std::vector<glm::mat4>& rings, double bestTime) {
    std::ostringstream out;
    out.imbue(std::locale::classic());  // a decimal comma would not read back
    auto writeMatrix = [&out](const glm::mat4& matrix) {
        const float* elements = glm::value_ptr(matrix);
        out << elements[0];
        for (int i = 1; i < 16; ++i) out << ' ' << elements[i];
        out << '\n';
    };
    out << "Writing this to a file.\n";
    for (const TrackElement& piece : pieces) {
        out << piece.name << ' ';
        writeMatrix(piece.matrix);
    }
    for (const glm::mat4& ring : rings) {
        out << "ring ";
        writeMatrix(ring);
    }
    out << "besttime " << bestTime << '\n';
    return out.str();
}

bool writeFileAtomically(const std::string& path, const std::string& content) {
    std::string why;
    return writeFileAtomically(path, content, why);
}

bool writeFileAtomically(const std::string& path, const std::string& content, std::string& why,
                         const AtomicWrite& rules) {
    auto fail = [&why](std::string reason) {
        why = std::move(reason);
        return false;
    };
    std::string target = path;
    struct stat oldInfo {};
    bool existed = ::lstat(path.c_str(), &oldInfo) == 0;
    if (existed && S_ISLNK(oldInfo.st_mode)) {
        // A link could send the save anywhere the player may write (a shared course set
        // holding links, say): refused, unless it is the one kind a dotfile manager makes.
        std::string pointsAt(PATH_MAX, '\0');
        const ssize_t length = ::readlink(path.c_str(), pointsAt.data(), pointsAt.size() - 1);
        pointsAt.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
        struct stat linked {};
        const bool own = ::stat(path.c_str(), &linked) == 0 && S_ISREG(linked.st_mode) && linked.st_uid == ::geteuid();
        if (!rules.ownLinkAllowed || !own) {
            const std::string kind = platform::notRegularFile(path);
            return fail("it is a link to " + pointsAt + (kind.empty() ? "" : " (" + kind.substr(0, kind.find(',')) + ")") +
                        ", not a regular file: left as it is");
        }
        char* resolved = ::realpath(path.c_str(), nullptr);
        if (!resolved) return fail("it is a link that cannot be followed (" + std::string(std::strerror(errno)) + ")");
        target = resolved;
        std::free(resolved);
        oldInfo = linked;
    } else if (existed && !S_ISREG(oldInfo.st_mode)) {
        // A rename over a device node, FIFO or socket would turn it into a file.
        return fail("it is " + platform::notRegularFile(path) + ": left as it is");
    }

    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    // Same folder, so the rename cannot cross file systems; mkstemp creates it exclusively
    // (O_EXCL: never through a link planted under its name).
    std::string temp = folder + "/." + base.substr(0, 200) + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return fail("cannot create a file in " + folder + " (" + std::strerror(errno) + ")");

    const mode_t mode = static_cast<mode_t>((existed ? (oldInfo.st_mode & 07777) : defaultFileMode()) | rules.leastMode);
    bool ok = ::fchmod(fd, mode) == 0 && writeAll(fd, content) && (!rules.flush || ::fsync(fd) == 0);
    int error = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    // rename replaces whatever entry is at target by now, never what a link there points at.
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return fail(std::string(std::strerror(error)));
    }
    if (!rules.flush) return true;

    // Make the rename itself survive a power cut.
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) return fail(std::string(std::strerror(errno)));
    const bool synced = ::fsync(folderFd) == 0 || errno == EINVAL;  // some file systems cannot sync folders
    error = errno;
    ::close(folderFd);
    return synced || fail(std::string(std::strerror(error)));
}

}  // namespace pelk
