// Compiled terminfo descriptions and the parameter language: any bytes give
// a description or none, and reading one never leaves the file; every
// string it has expands, and so do the bytes themselves taken as a format,
// within bounds and without a NUL in what would be sent.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzWorkDir.h"
#include "platform/TerminalDescription.h"

namespace {

// No expansion is longer than this for each byte of its format: a %d of the
// widest width or precision (10000) with its sign or prefix.
constexpr size_t kMostPerFormatByte = 10010;

void Expand(const char* format, const int* params) {
  const std::string out = FormatTerminfo(format, params, 9, nullptr);
  CHECK(out.find('\0') == std::string::npos);
  CHECK(out.size() <= std::strlen(format) * kMostPerFormatByte);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // Parameters from the input's first bytes, small and large ones.
  int params[9] = {};
  for (size_t i = 0; i < 9 && i < size; ++i)
    params[i] = (i % 2 == 0) ? data[i] : static_cast<int8_t>(data[i]) * 1000;

  if (const auto d = TerminalDescription::Parse(bytes)) {
    CHECK(d->Names().size() <= size);
    TerminfoVariables variables;
    for (size_t i = 0; i < TerminalDescription::kStandardStrings; ++i) {
      const char* name = TerminalDescription::StandardName(CapabilityKind::kString, i);
      if (const char* s = d->String(name)) {
        CHECK(std::strlen(s) < size);
        Expand(s, params);
        (void)FormatTerminfo(s, {params[0], params[1]}, &variables);
      }
    }
    for (const TerminalDescription::Extended& e : d->ExtendedCapabilities()) {
      CHECK(e.name[0] != '\0' && std::strlen(e.name) < size);
      switch (e.kind) {
        case CapabilityKind::kString:
          if (const char* s = d->String(e.name)) Expand(s, params);
          break;
        case CapabilityKind::kNumber:
          CHECK(d->Number(e.name) >= -1);
          break;
        case CapabilityKind::kFlag:
          (void)d->Flag(e.name);
          break;
      }
    }
  }

  // The input as a format string, up to its first NUL.
  const std::string format(bytes.substr(0, bytes.find('\0')));
  Expand(format.c_str(), params);
  return 0;
}
