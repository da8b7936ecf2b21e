// Files of the setup wizard: the data-folder write test and databases built
// beside the standard file and then put in its place.
#pragma once

#include <filesystem>
#include <string>

namespace zozere::kur {

// Creates a file in `klasor` and removes it again; false when that fails.
bool yazilabilir(const std::filesystem::path& klasor);

// A new, unused path in the data folder for a database being built (the folder
// is created when missing).
std::filesystem::path geciciVeritabaniYolu();

// A new, unused file in the temporary folder for a private copy of a chosen
// database.
std::filesystem::path geciciKopyaYolu();

// Removes the databases being built, the private copies and the temporary
// files of a save of the ticket formats or the options that a process of this
// program left when it ended before it could remove them (killed, power cut):
// those of processes that are gone and those of this process that it no longer
// holds.
void artiklariTemizle();

// Puts `gecici` in the place of `hedef` in one step.
void yerineKoy(const std::filesystem::path& gecici, const std::filesystem::path& hedef);

// Removes a file (and a journal beside it) when the scope ends, unless released.
class GeciciDosya {
public:
    explicit GeciciDosya(std::filesystem::path yol = {}) : yol_(std::move(yol)) {}
    ~GeciciDosya() { sil(); }
    GeciciDosya(const GeciciDosya&) = delete;
    GeciciDosya& operator=(const GeciciDosya&) = delete;
    const std::filesystem::path& yol() const noexcept { return yol_; }
    void birak() noexcept { yol_.clear(); }
    // Removes the file held so far and holds `yol` instead.
    void yeniden(std::filesystem::path yol) noexcept
    {
        sil();
        yol_ = std::move(yol);
    }
    void sil() noexcept;

private:
    std::filesystem::path yol_;
};

}  // namespace zozere::kur
