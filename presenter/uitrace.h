// The UI trace: one JSON object a line, appended to the file that ZOZERE_UI_TRACE
// names, reporting what the program shows. Nothing is written (and nothing costs)
// when the variable is unset. Never pass a password, a typed password or a digest.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace zozere::uitrace {

using Value = std::variant<std::string, bool, long long, double>;

struct Field {
    Field(std::string k, std::string v) : key(std::move(k)), value(std::move(v)) {}
    Field(std::string k, const char* v) : key(std::move(k)), value(std::string(v)) {}
    Field(std::string k, bool v) : key(std::move(k)), value(v) {}
    Field(std::string k, int v) : key(std::move(k)), value(static_cast<long long>(v)) {}
    Field(std::string k, long v) : key(std::move(k)), value(static_cast<long long>(v)) {}
    Field(std::string k, long long v) : key(std::move(k)), value(v) {}
    Field(std::string k, unsigned long v) : key(std::move(k)), value(static_cast<long long>(v)) {}
    Field(std::string k, double v) : key(std::move(k)), value(v) {}
    std::string key;
    Value value;
};

// Names the program ("Vintesa", "Dalmora", "Quenbar") and opens the file named by
// ZOZERE_UI_TRACE, if any. Called once, early in main.
void start(std::string_view program);
// Closes the file; later writes do nothing.
void stop();
bool enabled();

// Writes {"t":..,"prog":..,"ev":ev, fields...} as one line, in one write.
void write(std::string_view ev, std::initializer_list<Field> fields = {});

// The text as the user sees it: "&" mnemonics removed, "&&" shown as "&".
std::string withoutMnemonics(std::string_view text);
// JSON string literal of `text` (quotes included); bad UTF-8 becomes U+FFFD.
std::string jsonString(std::string_view text);

}  // namespace zozere::uitrace
