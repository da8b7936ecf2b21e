// Layouts of the shared dialogs: About, the message dialogs and please-wait.
// Each layout module counts its ids from 10000 in a namespace of its own; a view
// resolves ids within its own window only.
#pragma once

#include <cstddef>

#include "view/wxcompat.h"

namespace zozere::zozere_wdr {

inline constexpr int ID_ABOUT_LOGO = 10000;
inline constexpr int ID_WEB = 10001;
inline constexpr int ID_PROG = 10002;
inline constexpr int ID_TEXT = 10003;
inline constexpr int ID_ADRES = 10004;
inline constexpr int ID_TEL = 10005;
inline constexpr int ID_FAKS = 10006;
inline constexpr int ID_EMAIL = 10007;
inline constexpr int ID_IMAGE = 10008;
inline constexpr int ID_ACIKLAMA = 10009;
inline constexpr int ID_FOREIGN = 10010;

// Window names by which layouts take controls from, or leave them on, the parent.
inline constexpr const char* WEB_LINK = "web_link";
inline constexpr const char* ANIMATION_CTRL = "animation_ctrl";

// Placeholder for every picture control; the view sets the real picture.
wxBitmap MyBitmapsFunc(std::size_t index);

// The parent must hold a child window named WEB_LINK before the call.
wxSizer* AboutFunc(wxWindow* parent, bool call_fit = true, bool set_sizer = true);
wxSizer* ErrorFunc(wxWindow* parent, bool call_fit = true, bool set_sizer = true);
wxSizer* InfoFunc(wxWindow* parent, bool call_fit = true, bool set_sizer = true);
wxSizer* YesNoFunc(wxWindow* parent, bool call_fit = true, bool set_sizer = true);
wxSizer* YesNoCancelFunc(wxWindow* parent, bool call_fit = true, bool set_sizer = true);
wxSizer* OkCancelFunc(wxWindow* parent, bool call_fit = true, bool set_sizer = true);
// Leaves a MyAnimationCtrl named ANIMATION_CTRL on the parent.
wxSizer* WaitingFunc(wxWindow* parent, bool call_fit = true, bool set_sizer = true);

}  // namespace zozere::zozere_wdr
