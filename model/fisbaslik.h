// Ticket header: up to five lines printed on every ticket.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace zozere {

class Satir {
public:
    explicit Satir(std::string text = {}, bool genis = false, bool dar = false)
        : text_(std::move(text)), genis_(genis), dar_(dar)
    {
    }

    const std::string& text() const noexcept { return text_; }
    void setText(std::string t) { text_ = std::move(t); }
    // Double width.
    bool genis() const noexcept { return genis_; }
    void setGenis(bool g) { genis_ = g; }
    // Condensed; with both flags set the line prints plain.
    bool dar() const noexcept { return dar_; }
    void setDar(bool d) { dar_ = d; }

    friend bool operator==(const Satir&, const Satir&) = default;

private:
    std::string text_;
    bool genis_ = false;
    bool dar_ = false;
};

class FisBaslik {
public:
    static constexpr int MAX_SATIR = 5;
    static constexpr int MIN_SATIR = 0;

    explicit FisBaslik(std::vector<Satir> satirlar = {}) : satirlar_(std::move(satirlar)) {}

    // Installs a header without lines when none is installed.
    static std::shared_ptr<FisBaslik> getInstance();
    static void setInstance(std::shared_ptr<FisBaslik> b);
    // Two empty plain lines: the header of a new database.
    static FisBaslik getDefaultFisBaslik();

    const std::vector<Satir>& satirlar() const noexcept { return satirlar_; }
    std::vector<Satir>& satirlar() noexcept { return satirlar_; }
    void setSatirlar(std::vector<Satir> s) { satirlar_ = std::move(s); }

    std::shared_ptr<FisBaslik> kopyala() const { return std::make_shared<FisBaslik>(satirlar_); }

    friend bool operator==(const FisBaslik&, const FisBaslik&) = default;

private:
    std::vector<Satir> satirlar_;
};

}  // namespace zozere
