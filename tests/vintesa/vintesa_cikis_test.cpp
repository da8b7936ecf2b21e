// The exit of a program that used the process-wide database object: static
// destruction closes that object, and its close takes the action lock, which
// must still be there. Under the sanitizer builds a lock destroyed first is a
// report and a failed exit of the child.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/database_fixture.h"
#include "vintesa/vintesa_fixture.h"

extern char** environ;

namespace zozere::vt {
namespace {

TEST_F(VintesaTest, TheProcessWideDatabaseClosesCleanlyAtANormalExit)
{
    kurulumYap({op("ALI", "1234")});
    const auto dosya = root / "data/veritabani.dat";
    const auto cikti = root / "cikis.txt";
    std::string exe = ZOZERE_DATABASE_CHILD, secenek = "--cikis";
    std::vector<char*> args = {exe.data(), secenek.data(), nullptr};
    posix_spawn_file_actions_t dosyalar;
    posix_spawn_file_actions_init(&dosyalar);
    posix_spawn_file_actions_addopen(&dosyalar, STDOUT_FILENO, cikti.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&dosyalar, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, exe.c_str(), &dosyalar, nullptr, args.data(), environ);  // ZOZERE_DIR is root
    posix_spawn_file_actions_destroy(&dosyalar);
    ASSERT_EQ(rc, 0);
    int status = 0;
    waitpid(pid, &status, 0);
    std::ifstream in(cikti);
    const std::string yazilan((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << yazilan;
    EXPECT_EQ(yazilan, "stored\n");
    EXPECT_EQ(test::rawScalar(dosya, "SELECT siradaki_fis_no FROM database_bilgi"), "8");
}

}  // namespace
}  // namespace zozere::vt
