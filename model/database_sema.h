// The tables of veritabani.dat as the current version writes them.
#pragma once

#include <array>

namespace zozere::db {

// The single information row lives at id 1; both the upgrade chain and duzenKontrol read it there,
// and its version text decides which upgrade steps run.
inline constexpr const char* DATABASE_BILGI =
    "CREATE TABLE database_bilgi (id INTEGER PRIMARY KEY, yonetici_sifresi TEXT, "
    "yaratilma_tarihi TEXT, siradaki_fis_no INTEGER, version TEXT, taksimat TEXT)";
inline constexpr const char* FIS_BASLIK =
    "CREATE TABLE fis_baslik (id INTEGER PRIMARY KEY, text TEXT, genis BOOLEAN, dar BOOLEAN)";
// The name is NOT NULL UNIQUE, so inserting a duplicate or missing area name fails instead of
// creating a second area.
inline constexpr const char* KOD_ALAN =
    "CREATE TABLE kod_alan (id INTEGER PRIMARY KEY, ad TEXT NOT NULL UNIQUE)";
// kod_alan_id holds a kod_alan id, but no foreign key is declared. gorunur is the column the
// upgrade adds, setting it to 1 for codes that already exist.
inline constexpr const char* KOD =
    "CREATE TABLE kod (id INTEGER PRIMARY KEY, ad TEXT, kod_alan_id INTEGER, gorunur BOOLEAN)";
inline constexpr const char* KOD_INDEX1 = "CREATE INDEX kod_ad_index ON kod (ad)";
inline constexpr const char* KOD_INDEX2 = "CREATE INDEX kod_kod_alan_id_index ON kod (kod_alan_id)";
// The upgrade adds birinci_tarti_silebilir as 0 for every operator that already exists.
inline constexpr const char* KOPERATOR =
    "CREATE TABLE koperator (id INTEGER PRIMARY KEY, ad TEXT NOT NULL UNIQUE, sifre TEXT, "
    "silindi BOOLEAN, birinci_tarti_silebilir BOOLEAN)";
inline constexpr const char* PLAKA = "CREATE TABLE plaka (id INTEGER PRIMARY KEY, ad TEXT NOT NULL UNIQUE)";
// The UNIQUE plaka_id allows at most one fixed tare row per plate.
inline constexpr const char* SABIT_DARA =
    "CREATE TABLE sabit_dara (id INTEGER PRIMARY KEY, plaka_id INTEGER NOT NULL UNIQUE, "
    "tek_tarti_id INTEGER)";
// Each cift_tarti_id can be pending at most once.
inline constexpr const char* BEKLEYEN =
    "CREATE TABLE bekleyen (id INTEGER PRIMARY KEY, cift_tarti_id INTEGER NOT NULL UNIQUE)";
inline constexpr const char* TEK_TARTI =
    "CREATE TABLE tek_tarti (id INTEGER PRIMARY KEY, agirlik INTEGER, tarih_saat TEXT, "
    "kayit_no INTEGER, k_operator_id INTEGER, flag INTEGER)";
inline constexpr const char* TEK_TARTI_INDEX1 =
    "CREATE INDEX tek_tarti_tarih_saat_index ON tek_tarti (tarih_saat)";
inline constexpr const char* TEK_TARTI_INDEX2 =
    "CREATE INDEX tek_tarti_k_operator_id_index ON tek_tarti (k_operator_id)";
// Each row points at two tek_tarti rows by id; those columns and plaka_id are indexed by the
// statements that follow.
inline constexpr const char* CIFT_TARTI =
    "CREATE TABLE cift_tarti (id INTEGER PRIMARY KEY, fis_no INTEGER, plaka_id INTEGER, "
    "tek_tarti1_id INTEGER, tek_tarti2_id INTEGER, net INTEGER, flag INTEGER)";
inline constexpr const char* CIFT_TARTI_INDEX1 =
    "CREATE INDEX cift_tarti_plaka_id_index ON cift_tarti (plaka_id)";
inline constexpr const char* CIFT_TARTI_INDEX2 =
    "CREATE INDEX cift_tarti_tek_tarti1_id_index ON cift_tarti (tek_tarti1_id)";
inline constexpr const char* CIFT_TARTI_INDEX3 =
    "CREATE INDEX cift_tarti_tek_tarti2_id_index ON cift_tarti (tek_tarti2_id)";
inline constexpr const char* CIFT_TARTI_INDEX4 = "CREATE INDEX cift_tarti_flag_index ON cift_tarti (flag)";
// There is no key here, so the same code can be attached to a weighing twice; the two indexes at
// the end serve lookups in either direction.
inline constexpr const char* CIFT_TARTI_KOD =
    "CREATE TABLE cift_tarti_kod (cift_tarti_id INTEGER NOT NULL, kod_id INTEGER NOT NULL)";
// Only these two tables use IF NOT EXISTS. That lets the upgrade run them on a file that may
// already hold the tables without failing.
inline constexpr const char* TARTI_KACIRMA_KONTROL =
    "CREATE TABLE IF NOT EXISTS tarti_kacirma_kontrol (id INTEGER PRIMARY KEY, aktif BOOLEAN, "
    "belirleyici_agirlik INTEGER)";
inline constexpr const char* TARTI_KACIRMA =
    "CREATE TABLE IF NOT EXISTS tarti_kacirma (id INTEGER PRIMARY KEY, k_operator_id INTEGER, "
    "tarih TEXT, durum INTEGER, plaka_id INTEGER, gozlenen_max_agirlik INTEGER)";
// These indexes come after the tarti_kacirma tables in SEMA but still after their own table, which
// is the only order an index needs.
inline constexpr const char* CIFT_TARTI_KOD_INDEX1 =
    "CREATE INDEX cift_tarti_id_index ON cift_tarti_kod (cift_tarti_id)";
inline constexpr const char* CIFT_TARTI_KOD_INDEX2 = "CREATE INDEX kod_id_index ON cift_tarti_kod (kod_id)";

// Creation order of an empty database.
inline constexpr std::array SEMA{
    DATABASE_BILGI, FIS_BASLIK, KOD_ALAN, KOD, KOD_INDEX1, KOD_INDEX2, KOPERATOR, PLAKA,
    SABIT_DARA, BEKLEYEN, TEK_TARTI, TEK_TARTI_INDEX1, TEK_TARTI_INDEX2, CIFT_TARTI,
    CIFT_TARTI_INDEX1, CIFT_TARTI_INDEX2, CIFT_TARTI_INDEX3, CIFT_TARTI_INDEX4, CIFT_TARTI_KOD,
    TARTI_KACIRMA_KONTROL, TARTI_KACIRMA, CIFT_TARTI_KOD_INDEX1, CIFT_TARTI_KOD_INDEX2};

}  // namespace zozere::db
