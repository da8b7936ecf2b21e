/*
 * Sets up the surroundings of a test: TempDir makes a unique folder and removes it with its
 * contents, DebugLog reinitialises the application singleton with -d for its lifetime and without
 * it afterwards, and the free functions point the installation root, set the language and move
 * whole files.
 */
#include "testenv.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <unistd.h>

#include "translation.h"
#include "zozereapp.h"

namespace fs = std::filesystem;

namespace zozere::test {

TempDir::TempDir()
{
    std::string tmpl = (fs::temp_directory_path() / "zozere-test-XXXXXX").string();
    // mkdtemp fills in the trailing X characters in place, hence the writable buffer.
    if (!mkdtemp(tmpl.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
}

TempDir::~TempDir()
{
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing in the destructor.
    fs::remove_all(path_, ec);
}

DebugLog::DebugLog()
{
    // argv[0] lies inside dir_, whose program.log path() reports.
    const std::string prog = (dir_ / "program").string();
    const char* argv[] = {prog.c_str(), "-d", "-l", "en"};
    ZozereApp::getInstance().initialize(4, argv);
}

DebugLog::~DebugLog()
{
    const std::string prog = (dir_ / "program").string();
    const char* argv[] = {prog.c_str(), "-l", "en"};
    ZozereApp::getInstance().initialize(3, argv);
}

std::string DebugLog::text() const { return readFile(path()); }

void useInstallationRoot(const fs::path& dir)
{
    setenv("ZOZERE_DIR", dir.c_str(), 1);
    fs::path mo = fs::path(ZOZERE_STAGE_DIR) / "locale/tr/LC_MESSAGES/zozere.mo";
    fs::path target = dir / "locale/tr/LC_MESSAGES";
    std::error_code ec;
    fs::create_directories(target, ec);
    // The catalogue is copied only when built; copy errors are ignored.
    if (fs::exists(mo))
        fs::copy_file(mo, target / "zozere.mo", fs::copy_options::overwrite_existing, ec);
}

void useLanguage(const std::string& code)
{
    auto lang = Language::fromCode(code);
    if (!lang)
        throw std::invalid_argument("unknown language " + code);
    Translation::getInstance().setLanguage(lang);
    // Throws when the language did not actually take effect.
    if (Translation::getInstance().language()->kod() != lang->kod())
        throw std::runtime_error("could not install language " + code);
}

void writeFile(const fs::path& file, const std::string& bytes)
{
    if (file.has_parent_path())
        fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

std::string readFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + file.string());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace zozere::test
