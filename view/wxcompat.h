// The one way view code includes wxWidgets: wx's own `_` macro is kept out so
// that the model's `_` (translation through the "zozere" catalogue) is the one in
// force, and texts cross between UTF-8 std::string and wxString explicitly.
#pragma once

#ifndef WXINTL_NO_GETTEXT_MACRO
#define WXINTL_NO_GETTEXT_MACRO 1
#endif
#ifndef wxNO_UNSAFE_WXSTRING_CONV
#define wxNO_UNSAFE_WXSTRING_CONV 1
#endif

#include <wx/wx.h>

#include "model/translation.h"
#ifndef _
#define _(s) ::zozere::tr(s)
#endif

#include <string>

namespace zozere {

inline wxString wxs(const std::string& utf8) { return wxString::FromUTF8(utf8.data(), utf8.size()); }
inline wxString wxs(const char* utf8) { return wxString::FromUTF8(utf8 ? utf8 : ""); }
inline std::string utf8(const wxString& s)
{
    const wxScopedCharBuffer b = s.utf8_str();
    return std::string(b.data(), b.length());
}

}  // namespace zozere
