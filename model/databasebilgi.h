// The one information record of a database.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "agirlik.h"
#include "datetime.h"
#include "version.h"

namespace zozere {

// Value type for the database's information record. Each of the five fields may be absent, and the
// getters return references to the stored values.
class DatabaseBilgi {
public:
    // Every argument defaults to absent, so DatabaseBilgi() is a record with nothing set. explicit
    // stops a lone password string from converting into a record.
    explicit DatabaseBilgi(std::optional<std::string> yoneticiSifresi = std::nullopt,
                           std::optional<DateTime> yaratilmaTarihi = std::nullopt,
                           std::optional<std::int64_t> siradakiFisNo = std::nullopt,
                           std::optional<Version> version = std::nullopt,
                           std::optional<Agirlik> taksimat = std::nullopt)
        : yoneticiSifresi_(std::move(yoneticiSifresi)), yaratilmaTarihi_(yaratilmaTarihi),
          siradakiFisNo_(siradakiFisNo), version_(std::move(version)), taksimat_(std::move(taksimat))
    {
    }

    // Administrator password digest.
    const std::optional<std::string>& yoneticiSifresi() const noexcept { return yoneticiSifresi_; }
    void setYoneticiSifresi(std::optional<std::string> s) { yoneticiSifresi_ = std::move(s); }
    const std::optional<DateTime>& yaratilmaTarihi() const noexcept { return yaratilmaTarihi_; }
    void setYaratilmaTarihi(std::optional<DateTime> t) { yaratilmaTarihi_ = t; }
    // The number the next ticket gets.
    std::optional<std::int64_t> siradakiFisNo() const noexcept { return siradakiFisNo_; }
    // No range is checked: zero, negative or any other value is stored as given.
    void setSiradakiFisNo(std::optional<std::int64_t> n) { siradakiFisNo_ = n; }
    const std::optional<Version>& version() const noexcept { return version_; }
    void setVersion(std::optional<Version> v) { version_ = std::move(v); }
    // The installation's division; stored as its text form ("1 kg").
    const std::optional<Agirlik>& taksimat() const noexcept { return taksimat_; }
    void setTaksimat(std::optional<Agirlik> t) { taksimat_ = std::move(t); }

    // Defaulted equality compares all five fields in declaration order, so an absent field equals
    // only an absent one. It needs operator== on DateTime, Version and Agirlik to compile.
    friend bool operator==(const DatabaseBilgi&, const DatabaseBilgi&) = default;

private:
    std::optional<std::string> yoneticiSifresi_;
    std::optional<DateTime> yaratilmaTarihi_;
    std::optional<std::int64_t> siradakiFisNo_;
    std::optional<Version> version_;
    std::optional<Agirlik> taksimat_;
};

}  // namespace zozere
