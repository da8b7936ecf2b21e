// Baykon frames.
//
// Continuous output (sent unasked), 18 bytes:
//   0 STX; 1 status A; 2 status B; 3 status C (unused); 4-9 weight digits;
//   10-15 tare digits (unused); 16 CR; 17 checksum: the byte that makes the sum
//   of bytes 0 to 17 a multiple of 256.
//   A: bits 0-2 decimal code d (d-2 decimals above 2; below 2 the division is
//      10^(2-d) increments); bits 3-4 increment code 1, 2, 3 = 1, 2, 5 (0 invalid).
//   B: bit 0 net, 1 negative, 2 out of range, 3 in motion, 4 kg (else g).
//   The collector locks on STX and takes a frame only with CR at 16; anything
//   misaligned or cut short is skipped, never decoded.
//
// Polled: text frames "@" + hexadecimal pairs + LRC + CR, Modbus-like. The LRC
// is the two capital hex digits of (256 - sum of the pairs) mod 256.
//   status reply, 14 bytes: register digits at 7-10 (7: "0" within range,
//     "4" over, "5" under; 10: bits 0-1 must be 2, bit 2 moving, bit 3 net).
//   weight reply, 18 bytes: eight hex digits at 7-14, a leading "F" is negative;
//     the count takes the installation division's unit and decimals (1000
//     under a division of 0.1 kg is 100.0 kg).
//   "83" at 5-6 is an error reply.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "indikator_codec.h"

namespace zozere::codec::baykon {

inline constexpr char STX = 0x02;
inline constexpr char CR = 0x0d;
inline constexpr std::size_t CERCEVE = 17;  // STX to CR, without the checksum

// Finds a continuous frame in a stream; after Cerceve the checksum byte follows.
class Toplayici {
public:
    // Bytes skipped without a frame before the stream counts as broken.
    static constexpr std::size_t ATLAMA_SINIRI = 2 * (CERCEVE + 1);
    Adim ekle(char c);
    std::string_view cerceve() const { return {buf_.data(), buf_.size()}; }
    // Ready for a new stream; the buffer keeps its room.
    void bastan()
    {
        buf_.clear();
        atlanan_ = 0;
    }

private:
    Adim atla(std::size_t n);
    std::string buf_;
    std::size_t atlanan_ = 0;
};

unsigned char checksum(std::string_view frame17);
// `frame17`: STX to CR. Checks STX, CR and the checksum, then decodes.
Cozum surekliCoz(std::string_view frame17, unsigned char checksumByte);

inline constexpr std::string_view DURUM_ISTEGI = "@000300020001FA\r";
inline constexpr std::string_view AGIRLIK_ISTEGI = "@000300000002FB\r";
inline constexpr std::string_view SIFIRLA = "@001000080001020001E4\r";
inline constexpr std::string_view DARA_AL = "@001000080001020002E3\r";
inline constexpr std::string_view DARA_SIL = "@001000080001020003E2\r";
inline constexpr std::size_t DURUM_CEVABI = 14;
inline constexpr std::size_t AGIRLIK_CEVABI = 18;
inline constexpr std::size_t KOMUT_CEVABI = 16;

// The LRC of hexadecimal pairs; nothing when `pairs` is not capital hex pairs.
std::optional<unsigned char> lrc(std::string_view pairs);
// "@" + pairs + LRC + CR.
std::string istek(std::string_view pairs);

struct Durum {
    bool yukariAsim = false;
    bool asagiAsim = false;
    bool stability = false;
    bool net = false;
};
// Either field is set.
struct DurumCozum {
    std::optional<Durum> durum;
    std::string hata;
};
DurumCozum durumCoz(std::string_view reply);

struct AgirlikCozum {
    std::optional<std::int64_t> sayi;
    std::string hata;
};
AgirlikCozum agirlikCoz(std::string_view reply);

// The reading of a polled pair; the weight in the installation division's unit and decimals.
Cozum sorguCoz(const Durum& d, std::optional<std::int64_t> sayi);

}  // namespace zozere::codec::baykon
