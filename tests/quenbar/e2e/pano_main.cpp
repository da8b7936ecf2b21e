// Prints the clipboard's text (UTF-8, as it is) for the end-to-end tests.
#include <cstdio>

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>

int main(int argc, char** argv)
{
    wxApp::SetInstance(new wxApp);
    // The app instance must exist before wxEntryStart; exit code 2 means wx could not start.
    if (!wxEntryStart(argc, argv))
        return 2;
    // Stays 1 when the clipboard cannot be opened or holds no text, which the tests read as an
    // empty clipboard.
    int status = 1;
    if (wxTheClipboard->Open()) {
        wxTextDataObject data;
        if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) && wxTheClipboard->GetData(data)) {
            const wxString text = data.GetText();
            const wxScopedCharBuffer b = text.utf8_str();
            std::fwrite(b.data(), 1, b.length(), stdout);
            status = 0;
        }
        wxTheClipboard->Close();
    }
    wxEntryCleanup();
    return status;
}
