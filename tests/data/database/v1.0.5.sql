-- Layout of versions 1.0.4 to 1.0.9: as the current one, but codes have no visible
-- mark.
CREATE TABLE database_bilgi (id INTEGER PRIMARY KEY, yonetici_sifresi TEXT, yaratilma_tarihi TEXT,
  siradaki_fis_no INT, version TEXT, taksimat TEXT);
CREATE TABLE fis_baslik (id INTEGER PRIMARY KEY, text TEXT, genis BOOLEAN, dar BOOLEAN);
CREATE TABLE tarti_kacirma_kontrol (id INTEGER PRIMARY KEY, aktif BOOLEAN, belirleyici_agirlik INT);
CREATE TABLE tarti_kacirma (id INTEGER PRIMARY KEY, k_operator_id INT, tarih TIMESTAMP, durum INT,
  plaka_id INT, gozlenen_max_agirlik INT);
CREATE TABLE kod_alan (id INTEGER PRIMARY KEY, ad TEXT NOT NULL UNIQUE);
CREATE TABLE kod (id INTEGER PRIMARY KEY, ad TEXT, kod_alan_id INT);
CREATE INDEX kod_ad ON kod (ad);
CREATE INDEX kod_kod_alan_id ON kod (kod_alan_id);
CREATE TABLE koperator (id INTEGER PRIMARY KEY, ad TEXT NOT NULL UNIQUE, sifre TEXT, silindi BOOLEAN,
  birinci_tarti_silebilir BOOLEAN);
CREATE TABLE plaka (id INTEGER PRIMARY KEY, ad TEXT NOT NULL UNIQUE);
CREATE TABLE sabit_dara (id INTEGER PRIMARY KEY, plaka_id INT NOT NULL UNIQUE, tek_tarti_id INT);
CREATE TABLE bekleyen (id INTEGER PRIMARY KEY, cift_tarti_id INT NOT NULL UNIQUE);
CREATE TABLE tek_tarti (id INTEGER PRIMARY KEY, agirlik INT, tarih_saat TIMESTAMP, kayit_no INT,
  k_operator_id INT, flag INT);
CREATE INDEX tek_tarti_tarih_saat ON tek_tarti (tarih_saat);
CREATE INDEX tek_tarti_k_operator_id ON tek_tarti (k_operator_id);
CREATE TABLE cift_tarti (id INTEGER PRIMARY KEY, fis_no INT, plaka_id INT, tek_tarti1_id INT,
  tek_tarti2_id INT, net INT, flag INT);
CREATE INDEX cift_tarti_plaka_id ON cift_tarti (plaka_id);
CREATE TABLE cift_tarti_kod (cift_tarti_id INT NOT NULL, kod_id INT NOT NULL);
CREATE INDEX cift_tarti_id_index ON cift_tarti_kod (cift_tarti_id);
CREATE INDEX kod_id_index ON cift_tarti_kod (kod_id);
INSERT INTO database_bilgi VALUES (1, 'admin-digest', '2009-04-30 12:00:00', 104, '1.0.5', '1 kg');
INSERT INTO tarti_kacirma_kontrol VALUES (1, 1, 900);
INSERT INTO tarti_kacirma VALUES (1, 8, '2009-05-03 07:00:00', 2, 4, 5200);
INSERT INTO fis_baslik VALUES (1, 'FEXA KANTAR', 1, 0), (2, 'ANKARA', 0, 1);
INSERT INTO kod VALUES (5, 'ACME', 1), (7, 'BETA', 1), (9, 'ANKARA', 2);
INSERT INTO koperator VALUES (3, 'ALI', 'digest-ali', 0, 1), (8, 'VELI', 'digest-veli', 1, 0);
