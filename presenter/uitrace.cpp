/*
 * Writes UI trace events as one JSON object per line, appended to the file named by
 * ZOZERE_UI_TRACE. Each line carries the seconds since static initialisation and the program name.
 * start opens the file, and a later call changes only the name; write does nothing until a file is
 * open, and stop closes it. One mutex guards the descriptor and the name for the whole write loop.
 * jsonString escapes text and replaces each invalid UTF-8 byte with U+FFFD.
 */
#include "presenter/uitrace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace zozere::uitrace {
namespace {

const auto startTime = std::chrono::steady_clock::now();
std::mutex mutex;
int fd = -1;
std::string programName;

// Encodes a code point as 1 to 4 UTF-8 bytes; for example, 0xE9 is below 0x800 and becomes the two
// bytes 0xC3 0xA9.
void appendUtf8(std::string& out, unsigned cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Length of the valid UTF-8 sequence at s[i] and its code point; 0 when invalid.
std::size_t utf8At(std::string_view s, std::size_t i, unsigned& cp)
{
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t n;
    unsigned min;
    if (b < 0x80) {
        cp = b;
        return 1;
    } else if ((b & 0xE0) == 0xC0) {
        n = 2, cp = b & 0x1F, min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        n = 3, cp = b & 0x0F, min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        n = 4, cp = b & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    // A lead byte whose continuation bytes would run past the end of the text is invalid.
    if (i + n > s.size())
        return 0;
    for (std::size_t k = 1; k < n; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (c & 0x3F);
    }
    // Rejects overlong forms, values above U+10FFFF and surrogates; for example, C0 80 decodes to
    // 0, which is below 0x80, so it is invalid.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

void appendValue(std::string& out, const Value& v)
{
    if (auto s = std::get_if<std::string>(&v)) {
        out += jsonString(*s);
    } else if (auto b = std::get_if<bool>(&v)) {
        out += *b ? "true" : "false";
    } else if (auto i = std::get_if<long long>(&v)) {
        out += std::to_string(*i);
    } else {
        char buf[64];
        // Doubles are written with six significant digits; for example, 2.5 prints as 2.5.
        std::snprintf(buf, sizeof buf, "%.6g", std::get<double>(v));
        out += buf;
    }
}

}  // namespace

void start(std::string_view program)
{
    std::lock_guard lock(mutex);
    programName = program;
    // A second start only updates the program name; the file already open stays open.
    if (fd >= 0)
        return;
    const char* path = std::getenv("ZOZERE_UI_TRACE");
    if (!path || !*path)
        return;
    // O_APPEND places each write at the current end of the file. A failed open leaves fd at -1, so
    // tracing stays off.
    fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
}

void stop()
{
    std::lock_guard lock(mutex);
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

bool enabled()
{
    std::lock_guard lock(mutex);
    return fd >= 0;
}

void write(std::string_view ev, std::initializer_list<Field> fields)
{
    std::lock_guard lock(mutex);
    if (fd < 0)
        return;
    // Seconds since startTime, printed with three decimals; for example, 1.23456 becomes 1.235.
    const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - startTime).count();
    char tbuf[32];
    std::snprintf(tbuf, sizeof tbuf, "%.3f", t);
    std::string line = "{\"t\":";
    line += tbuf;
    line += ",\"prog\":" + jsonString(programName) + ",\"ev\":" + jsonString(ev);
    for (const Field& f : fields) {
        line += ',';
        line += jsonString(f.key);
        line += ':';
        appendValue(line, f.value);
    }
    line += "}\n";
    std::size_t done = 0;
    // Loops until the whole line is out, retrying after EINTR and after partial writes; any other
    // error or a zero-byte write drops the rest of the line.
    while (done < line.size()) {
        const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
}

// Drops single & marks and turns && into one &; for example, "&Save && Exit" becomes "Save &
// Exit".
std::string withoutMnemonics(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&') {
                out += '&';
                ++i;
            }
            continue;
        }
        out += text[i];
    }
    return out;
}

std::string jsonString(std::string_view text)
{
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        unsigned cp;
        const std::size_t n = utf8At(text, i, cp);
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
            continue;
        }
        i += n;
        switch (cp) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (cp < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", cp);
                out += buf;
            } else {
                appendUtf8(out, cp);
            }
        }
    }
    out += '"';
    return out;
}

}  // namespace zozere::uitrace
