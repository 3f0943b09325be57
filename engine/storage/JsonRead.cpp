/*
 * Turns text or a file into a JSON value and reports bad input as a short phrase rather than an
 * exception. Parse() and ParseOrdered() share ParseAs(), which lets the parser see the text only
 * after CheckDepth() has passed it. ParseFile() puts ReadText() in front and hands on its reason
 * when there is no text. Nothing is kept between calls.
 */
#include "engine/storage/JsonRead.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <system_error>

namespace Engine::JsonRead {
namespace {

template <class Json> BasicParsed<Json> ParseAs(std::string_view text, int maxDepth) {
    BasicParsed<Json> parsed{Json(Json::value_t::discarded), {}};
    if (std::optional<std::string> problem = CheckDepth(text, maxDepth)) {
        parsed.error = *problem;
        return parsed;
    }
    // The last argument turns exceptions off: malformed text comes back as a discarded value,
    // which the next line turns into an error.
    parsed.value = Json::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.value.is_discarded()) parsed.error = "is not JSON";
    return parsed;
}

} // namespace

// A single pass with a counter, so the check itself uses no stack per level. With maxDepth 2,
// "[[1]]" passes and "[[[" is refused at its third bracket. The kinds of bracket are not matched
// against each other; that is left to the parser.
std::optional<std::string> CheckDepth(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return "is nested deeper than " + std::to_string(maxDepth) + " levels";
        } else if ((c == ']' || c == '}') && depth > 0) {
            // The test for depth > 0 ignores stray closers. Without it "]]]" would bring the count
            // to -3 and let three levels too many through afterwards.
            --depth;
        }
    }
    return std::nullopt;
}

Parsed Parse(std::string_view text, int maxDepth) {
    return ParseAs<nlohmann::json>(text, maxDepth);
}

OrderedParsed ParseOrdered(std::string_view text, int maxDepth) {
    return ParseAs<nlohmann::ordered_json>(text, maxDepth);
}

std::optional<std::string> ReadText(const std::filesystem::path& file, std::string& error) {
    // Plain system calls: the start-up reads dozens of small files, and a file stream costs
    // more to set up than such a file takes to read.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Saved at once, because the is_directory() call below may change errno.
        const int why = errno;
        std::error_code code;
        error = std::filesystem::is_directory(file, code)
                    ? std::string("is a directory")
                    : std::string("cannot be read: ") + std::strerror(why);
        return std::nullopt;
    }
    // Closes the descriptor on every way out below, the early returns included.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat status {};
    // Opening a folder for reading can succeed, so the open descriptor is asked as well.
    if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
        error = "is a directory";
        return std::nullopt;
    }
    const auto tooLarge = [&] {
        error = "is larger than " + std::to_string(kMaxFileBytes >> 20) + " MB";
        return std::nullopt;
    };
    if (status.st_size > 0 && static_cast<uint64_t>(status.st_size) > kMaxFileBytes) return tooLarge();
    std::string text;
    // One read more than the size, to see the end (a file may grow, or report no size).
    size_t capacity = status.st_size > 0 ? static_cast<size_t>(status.st_size) + 1 : size_t{65536};
    for (;;) {
        // Tested on each round because the reported size cannot be relied on: a pipe reports none
        // and a file may grow while it is read.
        if (text.size() > kMaxFileBytes) return tooLarge();
        const size_t used = text.size();
        // A 10-byte file starts with capacity 11: the first read gives 10 bytes, the second has
        // one byte of room and gives 0, which ends the loop. Only a full buffer is doubled, and
        // capacity starts at 2 or more, so there is always room to read into.
        if (capacity <= used) capacity = used * 2;
        text.resize(capacity);
        const ssize_t got = ::read(fd, text.data() + used, capacity - used);
        if (got < 0 && errno == EINTR) {
            // Drops the unread padding, since the next round takes text.size() as the number of
            // bytes read so far.
            text.resize(used);
            continue;
        }
        if (got < 0) {
            error = "cannot be read";
            return std::nullopt;
        }
        text.resize(used + static_cast<size_t>(got));
        if (got == 0) break;
    }
    if (text.size() > kMaxFileBytes) return tooLarge();
    return text;
}

Parsed ParseFile(const std::filesystem::path& file, int maxDepth) {
    std::string error;
    const std::optional<std::string> text = ReadText(file, error);
    if (!text) return {nlohmann::json(nlohmann::json::value_t::discarded), error};
    return Parse(*text, maxDepth);
}

} // namespace Engine::JsonRead
