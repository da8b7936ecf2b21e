// Photographing windows to PNG files, for the screenshot programs (run under Xvfb).
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/toplevel.h>

#include "view/wxcompat.h"

namespace zozere::test {

// Writes the window's client area, as drawn on the screen, to `file` as PNG.
inline bool writeClientArea(wxWindow& w, const std::filesystem::path& file)
{
    const wxSize r = w.GetClientSize();
    wxBitmap shot(r.x, r.y);
    {
        wxClientDC window(&w);
        wxMemoryDC mem(shot);
        mem.Blit(0, 0, r.x, r.y, &window, 0, 0);
    }
    return shot.SaveFile(wxs(file.string()), wxBITMAP_TYPE_PNG);
}

// Brings the window up, lets it lay itself out and paint (`yields` rounds of
// pending events), writes `folder`/`name`.png and prints the file's name.
inline void capture(wxTopLevelWindow& w, const std::filesystem::path& folder, const std::string& name,
                    int yields = 20)
{
    w.Raise();
    w.Layout();
    w.Refresh();
    w.Update();
    for (int i = 0; i < yields; ++i)
        wxTheApp->Yield(true);
    const std::filesystem::path file = folder / (name + ".png");
    writeClientArea(w, file);
    std::printf("%s\n", file.c_str());
}

}  // namespace zozere::test
