// Reading whole numbers typed into text fields.
#pragma once

#include <optional>
#include <string_view>

namespace zozere {

// The text as a whole decimal number, blanks around it allowed (and a leading
// sign with `isaretli`); none for anything else or a number beyond long long.
std::optional<long long> tamSayiOku(std::string_view text, bool isaretli = true);

}  // namespace zozere
