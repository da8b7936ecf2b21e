-- Rows every older layout shares: plates, code fields, weighings and their links.
INSERT INTO kod_alan (id, ad) VALUES (1, 'Firma'), (2, 'Yer');
INSERT INTO plaka (id, ad) VALUES (4, '34 ABC 12'), (6, '06 A 1234');
INSERT INTO tek_tarti (id, agirlik, tarih_saat, kayit_no, k_operator_id, flag) VALUES
  (11, 12000, '2009-05-01 08:00:00', NULL, 3, 1),
  (12, 4500, '2009-05-01 09:15:30.125000', 77, 8, 1),
  (13, 9000, '2009-05-02 10:00:00', NULL, 8, 1),
  (14, 4000, NULL, NULL, 3, 2);
INSERT INTO cift_tarti (id, fis_no, plaka_id, tek_tarti1_id, tek_tarti2_id, net, flag) VALUES
  (21, 101, 4, 11, 12, 7500, 2),
  (25, 102, 6, 13, NULL, NULL, 1),
  (26, 103, 6, 13, 14, 5000, 3);
INSERT INTO cift_tarti_kod (cift_tarti_id, kod_id) VALUES (21, 5), (21, 9), (25, 7), (25, 9), (26, 7), (26, 9);
INSERT INTO bekleyen (id, cift_tarti_id) VALUES (2, 25);
INSERT INTO sabit_dara (id, plaka_id, tek_tarti_id) VALUES (1, 6, 14);
