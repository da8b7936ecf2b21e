// The three programs on a demonstration installation under Xvfb, walked with
// Tab and Shift+Tab through their dialogs: each key press writes exactly one
// `focus` event naming the control reached as the user reads it (in English and
// in Turkish), and each dialog one `window` event when it is shown.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "e2e/harness.h"
#include "testenv.h"

namespace zozere::e2e {
namespace {

// One key and the control it brings the focus to. An empty key is the focus
// the window takes when it opens; an empty control is a part of a native
// dialog, whose texts are the toolkit's own: only its kind is known.
struct Step {
    std::string key;
    std::string control;
    std::string kind;
};

const std::set<std::string> KINDS = {"button", "check", "text", "combo", "list",
                                     "tree",   "grid",  "date", "other"};

// What the administration program shows in one language.
struct Admin {
    const char* lang;
    std::string login, password, ok, cancel, main, add, addOperator, name, choose, again, canDelete;
    std::string ticketPrinter, reportPrinter, paper, importButton, import, file, browse, plates, exportDb;
};

class FocusWalk : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        root_ = new test::TempDir;
        std::string out;
        ASSERT_EQ(run({programPath("zozere_demo").string(), (root_->path() / "inst").string()}, &out), 0) << out;
    }
    static void TearDownTestSuite()
    {
        delete root_;
        root_ = nullptr;
    }

    static Session start(const std::string& program, const std::string& lang)
    {
        return Session(programPath(program), {.root = root_->path() / "inst", .args = {"-l", lang}});
    }

    // The focus event after the trace's cursor, checked against `step`.
    static void expectFocus(Session& s, const std::string& window, const Step& step, Mark* from = nullptr)
    {
        SCOPED_TRACE("focus after \"" + step.key + "\" in " + window);
        const Event e = from ? s.trace().waitFor({{"ev", "focus"}, {"window", window}}, *from)
                             : s.trace().waitFor({{"ev", "focus"}});
        EXPECT_EQ(e.str("window"), window) << s.trace().dump();
        if (!step.control.empty())
            EXPECT_EQ(e.str("control"), step.control) << s.trace().dump();
        else  // a text of the toolkit's own, never a class name of it
            EXPECT_TRUE(!e.str("control").empty() && e.str("control").rfind("Gtk", 0) == std::string::npos)
                << e.line();
        if (!step.kind.empty())
            EXPECT_EQ(e.str("kind"), step.kind) << s.trace().dump();
        else
            EXPECT_TRUE(KINDS.count(e.str("kind"))) << e.line();
    }

    // `keys` open `window`, which takes the focus on `first`; the walk follows.
    static void open(Session& s, const std::vector<std::string>& keys, const std::string& window, const Step& first,
                     const std::vector<Step>& walk)
    {
        Mark before = s.trace().mark();
        if (!keys.empty())
            keys::send(keys);
        s.trace().waitFor({{"ev", "window"}, {"title", window}, {"shown", "true"}}, before);
        s.waitForFocus(window);
        expectFocus(s, window, first, &before);
        steps(s, window, walk);
    }

    static void steps(Session& s, const std::string& window, const std::vector<Step>& walk)
    {
        for (const Step& step : walk) {
            keys::send({step.key});
            expectFocus(s, window, step);
        }
    }

    // `key` closes `window`, which wrote one `focus` event for each of its
    // `moves` and was shown once; the focus comes back to `back` in `to`.
    static void close(Session& s, const std::string& key, const std::string& window, std::size_t moves,
                      const std::string& to, const Step& back)
    {
        keys::send({key});
        s.trace().waitFor({{"ev", "window"}, {"title", window}, {"shown", "false"}});
        expectFocus(s, to, back);
        EXPECT_EQ(s.trace().all({{"ev", "focus"}, {"window", window}}).size(), moves) << s.trace().dump();
        EXPECT_EQ(s.trace().all({{"ev", "window"}, {"title", window}, {"shown", "true"}}).size(), 1u)
            << s.trace().dump();
    }

    // Logs in to the administration program `s` and opens its import dialog,
    // with the focus on the Database File field.
    static void importAc(Session& s, const Admin& a)
    {
        s.trace().waitFor({{"ev", "window"}, {"title", a.login}, {"shown", "true"}});
        s.waitForFocus(a.login);
        keys::type("admin");
        keys::send({"Return"});
        s.trace().waitFor({{"ev", "ready"}});
        s.waitForFocus(a.main);
        keys::send({"End"});
        s.trace().waitFor({{"ev", "page"}, {"index", "13"}});
        steps(s, a.main, {{"Tab", a.importButton, "button"}});
        open(s, {"space"}, a.import, {"", a.file, "text"}, {});
    }

    static test::TempDir* root_;
};

test::TempDir* FocusWalk::root_ = nullptr;


const Admin ADMIN[] = {
    {"en", "Admin Login", "Password:", "OK", "Cancel", "FEXA Truck Scale Admin", "alt+a", "Add Operator",
     "Operator Name:", "Choose a password:", "Re-enter password:", "Can delete 1. weighing:", "Ticket Printer:",
     "Report Printer:", "Paper Length (inch):", "Import Information From Another Database...",
     "Import Information From Another Database", "Database File:", "Browse...", "License Plates",
     "Export Database"},
    {"tr", "Yönetici Girişi", "Şifre:", "Tamam", "İptal", "FEXA Kantar Yönetici", "alt+e", "Operatör Ekle",
     "Operatör Adı:", "Bir şifre seçin:", "Şifreyi tekrar girin:", "1. tartıyı silebilir:", "Fiş Yazıcısı:",
     "Rapor Yazıcısı:", "Kağıt Boyu (inç):", "Başka Bir Veritabanından Bilgi Al...",
     "Başka Bir Veritabanından Bilgi Al", "Veritabanı Dosyası:", "Gözat...", "Plakalar", "Veritabanını Dışarı Aktar"},
};

TEST_F(FocusWalk, AdministrationProgramDialogs)
{
    for (const Admin& a : ADMIN) {
        SCOPED_TRACE(a.lang);
        Session s = start("Dalmora", a.lang);
        const Step tree{"", "tree", "tree"};

        open(s, {}, a.login, {"", a.password, "text"},
             {{"Tab", a.ok, "button"}, {"Tab", a.cancel, "button"}, {"Tab", a.password, "text"}});
        keys::type("admin");
        close(s, "Return", a.login, 4, a.main, tree);
        s.trace().waitFor({{"ev", "ready"}});
        s.waitForFocus(a.main);

        // The operators page: Add Operator, through its read-only drop-down.
        keys::send({"Down"});
        s.trace().waitFor({{"ev", "page"}, {"index", "1"}});
        open(s, {a.add}, a.addOperator, {"", a.name, "text"},
             {{"Tab", a.choose, "text"},
              {"Tab", a.again, "text"},
              {"Tab", a.canDelete, "combo"},
              {"Tab", a.ok, "button"},
              {"Tab", a.cancel, "button"},
              {"shift+Tab", a.ok, "button"},
              {"shift+Tab", a.canDelete, "combo"}});
        close(s, "Escape", a.addOperator, 8, a.main, tree);

        // The printer page's drop-downs, from the tree and back to it.
        keys::send({"Down", "Down", "Down", "Down", "Down", "Down"});
        s.trace().waitFor({{"ev", "page"}, {"index", "7"}});
        steps(s, a.main,
              {{"Tab", a.ticketPrinter, "combo"},
               {"Tab", a.reportPrinter, "combo"},
               {"Tab", a.paper, "combo"},
               {"shift+Tab", a.reportPrinter, "combo"},
               {"shift+Tab", a.ticketPrinter, "combo"},
               {"shift+Tab", "tree", "tree"}});

        // The import dialog, then the native file dialog of Export Database.
        keys::send({"End"});
        s.trace().waitFor({{"ev", "page"}, {"index", "13"}});
        steps(s, a.main, {{"Tab", a.importButton, "button"}});
        open(s, {"space"}, a.import, {"", a.file, "text"},
             {{"Tab", a.browse, "button"},
              {"Tab", a.ok, "button"},
              {"Tab", a.cancel, "button"},
              {"Tab", a.plates, "check"}});
        close(s, "Escape", a.import, 5, a.main, {"", a.importButton, "button"});
        steps(s, a.main, {{"Tab", "", "button"}, {"Tab", "", "button"}, {"Tab", "", "button"}});
        open(s, {"space"}, a.exportDb, {"", "", "text"},
             {{"shift+Tab", "", ""}, {"shift+Tab", "", ""}, {"Tab", "", ""}});
        close(s, "Escape", a.exportDb, 4, a.main, {"", "", "button"});
    }
}

// One import from another database, typed in and confirmed: the reading and
// the merge run behind a single please-wait dialog, each dialog is shown once,
// and the focus comes back to the button that opened the import.
TEST_F(FocusWalk, AdministrationProgramImportWaitsOnce)
{
    for (const auto& [a, wait, info, done] :
         {std::tuple{&ADMIN[0], "Please wait...", "Info", "Information has been imported successfully."},
          std::tuple{&ADMIN[1], "Lütfen bekleyiniz...", "Bilgi", "Bilgiler başarıyla alındı."}}) {
        SCOPED_TRACE(a->lang);
        const std::filesystem::path source = root_->path() / (std::string("source_") + a->lang + ".dat");
        std::filesystem::copy_file(root_->path() / "inst" / "data" / "veritabani.dat", source,
                                   std::filesystem::copy_options::overwrite_existing);
        Session s = start("Dalmora", a->lang);
        importAc(s, *a);

        keys::type(source.string());
        keys::send({"Return"});
        s.trace().waitFor({{"ev", "dialog"}, {"kind", "info"}, {"text", done}});
        s.waitForFocus(info);
        keys::send({"Return"});
        s.trace().waitFor({{"ev", "window"}, {"title", info}, {"shown", "false"}});
        expectFocus(s, a->main, {"", a->importButton, "button"});
        for (const std::string& title : {std::string(wait), a->import, std::string(info)}) {
            SCOPED_TRACE(title);
            EXPECT_EQ(s.trace().all({{"ev", "window"}, {"title", title}, {"shown", "true"}}).size(), 1u)
                << s.trace().dump();
            EXPECT_EQ(s.trace().all({{"ev", "window"}, {"title", title}, {"shown", "false"}}).size(), 1u)
                << s.trace().dump();
        }
        EXPECT_EQ(s.trace().all({{"ev", "dialog"}, {"kind", "waiting"}}).size(), 1u) << s.trace().dump();
    }
}

// A refusal of the import dialog's OK, however OK was given, sends the focus
// back to the Database File field once its message box has closed.
TEST_F(FocusWalk, AdministrationProgramImportRefusalsGoBackToTheFile)
{
    const std::string yok = (root_->path() / "yok.dat").string();
    for (const auto& [a, error, empty, missing] :
         {std::tuple{&ADMIN[0], "Error", "Please select a database file.", "File does not exist: " + yok + "."},
          std::tuple{&ADMIN[1], "Hata", "Lütfen bir veritabanı dosyası seçiniz.", "Dosya bulunamadı: " + yok + "."}}) {
        SCOPED_TRACE(a->lang);
        Session s = start("Dalmora", a->lang);
        importAc(s, *a);

        struct Case {
            const char* how;
            std::string path;             // typed into the empty field first
            std::vector<std::string> ok;  // the keys that give OK from the field
            std::string message;
        };
        const Case cases[] = {
            {"the OK button, no file", "", {"Tab", "Tab", "space"}, empty},
            {"the OK button, a missing file", yok, {"Tab", "Tab", "space"}, missing},
            {"Return in the field, a missing file", yok, {"Return"}, missing},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.how);
            if (!c.path.empty())
                keys::type(c.path);
            Mark before = s.trace().mark();
            keys::send(c.ok);
            s.trace().waitFor({{"ev", "dialog"}, {"kind", "error"}, {"text", c.message}}, before);
            s.waitForFocus(error);
            before = s.trace().mark();
            keys::send({"Return"});
            s.trace().waitFor({{"ev", "window"}, {"title", error}, {"shown", "false"}}, before);
            expectFocus(s, a->import, {"", a->file, "text"}, &before);
            keys::send({"ctrl+a", "BackSpace"});
        }
        // The field, then Browse, OK and the field twice, then the field.
        close(s, "Escape", a->import, 1 + 3 + 3 + 1, a->main, {"", a->importButton, "button"});
    }
}

// What the report program shows in one language, and its mnemonics.
struct Report {
    const char* lang;
    std::string main, quick, plateReport, parameters, thisYear, give, summary, details, detail, plate;
    std::string print, plateColumn, firstColumn;
};

const Report REPORT[] = {
    {"en", "FEXA Truck Scale Report ", "Quick Reports", "alt+l", "Select Parameters", "alt+y", "alt+g",
     "Report Summary", "alt+s", "Report Detail", "License Plate:", "Print", "License Plate", "Memory Number"},
    {"tr", "FEXA Kantar Rapor ", "Çabuk Raporlar", "alt+p", "Parametre Seçiniz", "alt+y", "alt+r", "Rapor Özeti",
     "alt+d", "Rapor Detayı", "Plaka:", "Yazdır", "Plaka", "Hafıza No"},
};

TEST_F(FocusWalk, ReportProgramDetailWithItsValueSelector)
{
    for (const Report& r : REPORT) {
        SCOPED_TRACE(r.lang);
        Session s = start("Quenbar", r.lang);
        s.trace().waitFor({{"ev", "window"}, {"title", r.main}, {"shown", "true"}});
        s.trace().waitFor({{"ev", "ready"}});
        s.waitForFocus(r.main);
        keys::send({"Down"});
        s.trace().waitFor({{"ev", "page"}, {"title", r.quick}});
        keys::send({r.plateReport});
        s.trace().waitFor({{"ev", "window"}, {"title", r.parameters}, {"shown", "true"}});
        s.waitForFocus(r.parameters);
        keys::send({r.thisYear, r.give});
        s.trace().waitFor({{"ev", "window"}, {"title", r.summary}, {"shown", "true"}});
        s.waitForFocus(r.summary);
        // The per-value table is named by its heading, not by the total beside it.
        expectFocus(s, r.summary, {"", r.print, "button"});
        steps(s, r.summary, {{"shift+Tab", r.plateColumn, "grid"}, {"Tab", r.print, "button"}});
        open(s, {r.details}, r.detail, {"", r.plate, "combo"},
             {{"Tab", r.firstColumn, "grid"},
              {"shift+Tab", r.plate, "combo"},
              {"Tab", r.firstColumn, "grid"},
              {"shift+Tab", r.plate, "combo"}});
        close(s, "Escape", r.detail, 5, r.main, {"", "tree", "tree"});
    }
}

TEST_F(FocusWalk, OperatorProgramLogin)
{
    for (const auto& [lang, title, op, password, ok, cancel] :
         {std::tuple{"en", "Operator Login", "Operator:", "Password:", "OK", "Cancel"},
          std::tuple{"tr", "Operatör Girişi", "Operatör:", "Şifre:", "Tamam", "İptal"}}) {
        SCOPED_TRACE(lang);
        Session s = start("Vintesa", lang);
        open(s, {}, title, {"", op, "combo"},
             {{"Tab", password, "text"},
              {"Tab", ok, "button"},
              {"Tab", cancel, "button"},
              {"Tab", op, "combo"},
              {"shift+Tab", cancel, "button"},
              {"shift+Tab", ok, "button"}});
        keys::send({"Escape"});
        s.trace().waitFor({{"ev", "window"}, {"title", title}, {"shown", "false"}});
        EXPECT_EQ(s.trace().all({{"ev", "focus"}, {"window", title}}).size(), 7u) << s.trace().dump();
        EXPECT_EQ(s.trace().all({{"ev", "window"}, {"title", title}, {"shown", "true"}}).size(), 1u);
        EXPECT_EQ(s.waitExit(), 0);
    }
}

}  // namespace
}  // namespace zozere::e2e
