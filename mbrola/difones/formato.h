// The layout of a diphone voice file (.voz), written by tools/geradifones and
// read by Base::carrega. All numbers are little-endian.
//
//   offset  size  field
//   0       8     magic "TVDIFONE"
//   8       4     version (1)
//   12      4     sample rate in Hz (8000..48000)
//   16      4     the recordings' steady pitch, in hundredths of a hertz
//   20      4     info text length L (at most 1024), then L bytes of text
//   ..      4     phoneme count P (1..255), then P names: 1 byte length (1..15), the bytes
//   ..      4     diphone count D (1..65025), then D records of 32 bytes:
//                   u16 left phoneme, u16 right phoneme (indexes into the names),
//                   u32 first sample (into the sample block), u32 sample count,
//                   u32 start, u32 cut, u32 end (relative to the first sample,
//                       start <= cut <= end <= sample count): the diphone runs from
//                       the middle of the left phoneme (start) to the middle of the
//                       right one (end), the phonemes meet at cut; samples outside
//                       start..end are margin for the overlap-add windows,
//                   u32 first pitch mark (into the mark block), u32 mark count
//   ..      4     sample count N, then N signed 16-bit samples
//   ..      4     mark count M, then M u32 marks: bits 0-30 the mark's sample
//                 (relative to its diphone's first sample, increasing within a
//                 diphone), bit 31 set when the signal is voiced there
//   the file ends there.
//
// Every diphone's samples and marks lie inside their blocks; a pair appears
// at most once; names are unique.
#pragma once

#include <cstdint>

namespace difones {

inline constexpr char kMagica[8] = {'T', 'V', 'D', 'I', 'F', 'O', 'N', 'E'};
inline constexpr uint32_t kVersao = 1;
inline constexpr uint32_t kMaxInfo = 1024;
// Far above a real voice (about 5 MB): a larger file is not a voice.
inline constexpr uint64_t kMaxArquivo = 256ull << 20;
inline constexpr uint32_t kMaxFonemas = 255;
inline constexpr uint32_t kMaxNome = 15;
inline constexpr uint32_t kTamRegistro = 32;
inline constexpr uint32_t kMarcaVozeada = 0x80000000u;

}  // namespace difones
