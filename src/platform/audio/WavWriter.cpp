/*
 * Streams samples to disk behind a header that is written twice. Open writes it with a data size
 * of zero, Write appends and counts frames, and Close goes back to the start to write the true
 * size. Stream errors stick, so a failed Write shows up in the result of Close.
 */
#include "platform/audio/WavWriter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace hg {
namespace {
void PutU32(std::ofstream& out, std::uint32_t v) {
  char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
  out.write(b, 4);
}
void PutU16(std::ofstream& out, std::uint16_t v) {
  char b[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
  out.write(b, 2);
}
// Writes 44 bytes whatever the size, so the second header covers the first exactly. The 36 is what
// follows the RIFF size field before the samples; a frame is 4 bytes, two channels of 16 bits.
void WriteHeader(std::ofstream& out, int sampleRate, std::uint32_t dataBytes) {
  out.write("RIFF", 4);
  PutU32(out, 36 + dataBytes);
  out.write("WAVEfmt ", 8);
  PutU32(out, 16);
  PutU16(out, 1);  // PCM
  PutU16(out, 2);
  PutU32(out, static_cast<std::uint32_t>(sampleRate));
  PutU32(out, static_cast<std::uint32_t>(sampleRate) * 4);
  PutU16(out, 4);
  PutU16(out, 16);
  out.write("data", 4);
  PutU32(out, dataBytes);
}
}  // namespace

Result<WavWriter> WavWriter::Open(const std::string& path, int sampleRate) {
  WavWriter w;
  w.out_.open(path, std::ios::binary | std::ios::trunc);
  if (!w.out_) return Fail(path + ": cannot be written");
  w.path_ = path;
  w.sampleRate_ = sampleRate;
  w.open_ = true;
  WriteHeader(w.out_, sampleRate, 0);
  if (!w.out_) return Fail(path + ": cannot be written");
  return w;
}

WavWriter::~WavWriter() {
  if (open_) (void)Close();
}

void WavWriter::Write(const float* stereo, std::size_t frames) {
  if (!open_) return;
  std::vector<char> bytes(frames * 4);
  for (std::size_t i = 0; i < frames * 2; ++i) {
    // Scaling by 32767 keeps +1 within 16 bits; -1 becomes -32767. The bytes go out low first, as
    // WAV requires.
    auto v = static_cast<std::int16_t>(std::lround(std::clamp(stereo[i], -1.f, 1.f) * 32767.f));
    bytes[2 * i] = static_cast<char>(v & 0xff);
    bytes[2 * i + 1] = static_cast<char>((v >> 8) & 0xff);
  }
  out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  frames_ += frames;
}

Result<void> WavWriter::Close() {
  if (!open_) return {};
  // Cleared before the work, so a second Close, or the destructor after a failed one, does
  // nothing.
  open_ = false;
  // A WAV file counts its bytes in 32 bits: a run past about six hours keeps its first part.
  const std::uint64_t bytes = std::min<std::uint64_t>(frames_ * 4, std::numeric_limits<std::uint32_t>::max() - 36);
  out_.seekp(0);
  WriteHeader(out_, sampleRate_, static_cast<std::uint32_t>(bytes));
  out_.close();
  if (!out_) return Fail(path_ + ": could not be written in full");
  return {};
}

}  // namespace hg
