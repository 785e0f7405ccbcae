#include "platform/TerminalDescription.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// The standard capability names in the compiled format's order: ncurses'
// boolnames, numnames and strnames (ncurses 6.4), one NUL-terminated name
// after another.
// clang-format off
constexpr char kFlagNames[] =
    "bw\0" "am\0" "xsb\0" "xhp\0" "xenl\0" "eo\0" "gn\0" "hc\0" "km\0" "hs\0" "in\0" "da\0"
    "db\0" "mir\0" "msgr\0" "os\0" "eslok\0" "xt\0" "hz\0" "ul\0" "xon\0" "nxon\0" "mc5i\0"
    "chts\0" "nrrmc\0" "npc\0" "ndscr\0" "ccc\0" "bce\0" "hls\0" "xhpa\0" "crxm\0" "daisy\0"
    "xvpa\0" "sam\0" "cpix\0" "lpix\0" "OTbs\0" "OTns\0" "OTnc\0" "OTMT\0" "OTNL\0" "OTpt\0"
    "OTxr\0";
constexpr char kNumberNames[] =
    "cols\0" "it\0" "lines\0" "lm\0" "xmc\0" "pb\0" "vt\0" "wsl\0" "nlab\0" "lh\0" "lw\0" "ma\0"
    "wnum\0" "colors\0" "pairs\0" "ncv\0" "bufsz\0" "spinv\0" "spinh\0" "maddr\0" "mjump\0"
    "mcs\0" "mls\0" "npins\0" "orc\0" "orl\0" "orhi\0" "orvi\0" "cps\0" "widcs\0" "btns\0"
    "bitwin\0" "bitype\0" "OTug\0" "OTdC\0" "OTdN\0" "OTdB\0" "OTdT\0" "OTkn\0";
constexpr char kStringNames[] =
    "cbt\0" "bel\0" "cr\0" "csr\0" "tbc\0" "clear\0" "el\0" "ed\0" "hpa\0" "cmdch\0" "cup\0"
    "cud1\0" "home\0" "civis\0" "cub1\0" "mrcup\0" "cnorm\0" "cuf1\0" "ll\0" "cuu1\0" "cvvis\0"
    "dch1\0" "dl1\0" "dsl\0" "hd\0" "smacs\0" "blink\0" "bold\0" "smcup\0" "smdc\0" "dim\0"
    "smir\0" "invis\0" "prot\0" "rev\0" "smso\0" "smul\0" "ech\0" "rmacs\0" "sgr0\0" "rmcup\0"
    "rmdc\0" "rmir\0" "rmso\0" "rmul\0" "flash\0" "ff\0" "fsl\0" "is1\0" "is2\0" "is3\0" "if\0"
    "ich1\0" "il1\0" "ip\0" "kbs\0" "ktbc\0" "kclr\0" "kctab\0" "kdch1\0" "kdl1\0" "kcud1\0"
    "krmir\0" "kel\0" "ked\0" "kf0\0" "kf1\0" "kf10\0" "kf2\0" "kf3\0" "kf4\0" "kf5\0" "kf6\0"
    "kf7\0" "kf8\0" "kf9\0" "khome\0" "kich1\0" "kil1\0" "kcub1\0" "kll\0" "knp\0" "kpp\0"
    "kcuf1\0" "kind\0" "kri\0" "khts\0" "kcuu1\0" "rmkx\0" "smkx\0" "lf0\0" "lf1\0" "lf10\0"
    "lf2\0" "lf3\0" "lf4\0" "lf5\0" "lf6\0" "lf7\0" "lf8\0" "lf9\0" "rmm\0" "smm\0" "nel\0"
    "pad\0" "dch\0" "dl\0" "cud\0" "ich\0" "indn\0" "il\0" "cub\0" "cuf\0" "rin\0" "cuu\0"
    "pfkey\0" "pfloc\0" "pfx\0" "mc0\0" "mc4\0" "mc5\0" "rep\0" "rs1\0" "rs2\0" "rs3\0" "rf\0"
    "rc\0" "vpa\0" "sc\0" "ind\0" "ri\0" "sgr\0" "hts\0" "wind\0" "ht\0" "tsl\0" "uc\0" "hu\0"
    "iprog\0" "ka1\0" "ka3\0" "kb2\0" "kc1\0" "kc3\0" "mc5p\0" "rmp\0" "acsc\0" "pln\0" "kcbt\0"
    "smxon\0" "rmxon\0" "smam\0" "rmam\0" "xonc\0" "xoffc\0" "enacs\0" "smln\0" "rmln\0"
    "kbeg\0" "kcan\0" "kclo\0" "kcmd\0" "kcpy\0" "kcrt\0" "kend\0" "kent\0" "kext\0" "kfnd\0"
    "khlp\0" "kmrk\0" "kmsg\0" "kmov\0" "knxt\0" "kopn\0" "kopt\0" "kprv\0" "kprt\0" "krdo\0"
    "kref\0" "krfr\0" "krpl\0" "krst\0" "kres\0" "ksav\0" "kspd\0" "kund\0" "kBEG\0" "kCAN\0"
    "kCMD\0" "kCPY\0" "kCRT\0" "kDC\0" "kDL\0" "kslt\0" "kEND\0" "kEOL\0" "kEXT\0" "kFND\0"
    "kHLP\0" "kHOM\0" "kIC\0" "kLFT\0" "kMSG\0" "kMOV\0" "kNXT\0" "kOPT\0" "kPRV\0" "kPRT\0"
    "kRDO\0" "kRPL\0" "kRIT\0" "kRES\0" "kSAV\0" "kSPD\0" "kUND\0" "rfi\0" "kf11\0" "kf12\0"
    "kf13\0" "kf14\0" "kf15\0" "kf16\0" "kf17\0" "kf18\0" "kf19\0" "kf20\0" "kf21\0" "kf22\0"
    "kf23\0" "kf24\0" "kf25\0" "kf26\0" "kf27\0" "kf28\0" "kf29\0" "kf30\0" "kf31\0" "kf32\0"
    "kf33\0" "kf34\0" "kf35\0" "kf36\0" "kf37\0" "kf38\0" "kf39\0" "kf40\0" "kf41\0" "kf42\0"
    "kf43\0" "kf44\0" "kf45\0" "kf46\0" "kf47\0" "kf48\0" "kf49\0" "kf50\0" "kf51\0" "kf52\0"
    "kf53\0" "kf54\0" "kf55\0" "kf56\0" "kf57\0" "kf58\0" "kf59\0" "kf60\0" "kf61\0" "kf62\0"
    "kf63\0" "el1\0" "mgc\0" "smgl\0" "smgr\0" "fln\0" "sclk\0" "dclk\0" "rmclk\0" "cwin\0"
    "wingo\0" "hup\0" "dial\0" "qdial\0" "tone\0" "pulse\0" "hook\0" "pause\0" "wait\0" "u0\0"
    "u1\0" "u2\0" "u3\0" "u4\0" "u5\0" "u6\0" "u7\0" "u8\0" "u9\0" "op\0" "oc\0" "initc\0"
    "initp\0" "scp\0" "setf\0" "setb\0" "cpi\0" "lpi\0" "chr\0" "cvr\0" "defc\0" "swidm\0"
    "sdrfq\0" "sitm\0" "slm\0" "smicm\0" "snlq\0" "snrmq\0" "sshm\0" "ssubm\0" "ssupm\0" "sum\0"
    "rwidm\0" "ritm\0" "rlm\0" "rmicm\0" "rshm\0" "rsubm\0" "rsupm\0" "rum\0" "mhpa\0" "mcud1\0"
    "mcub1\0" "mcuf1\0" "mvpa\0" "mcuu1\0" "porder\0" "mcud\0" "mcub\0" "mcuf\0" "mcuu\0"
    "scs\0" "smgb\0" "smgbp\0" "smglp\0" "smgrp\0" "smgt\0" "smgtp\0" "sbim\0" "scsd\0" "rbim\0"
    "rcsd\0" "subcs\0" "supcs\0" "docr\0" "zerom\0" "csnm\0" "kmous\0" "minfo\0" "reqmp\0"
    "getm\0" "setaf\0" "setab\0" "pfxl\0" "devt\0" "csin\0" "s0ds\0" "s1ds\0" "s2ds\0" "s3ds\0"
    "smglr\0" "smgtb\0" "birep\0" "binel\0" "bicr\0" "colornm\0" "defbi\0" "endbi\0"
    "setcolor\0" "slines\0" "dispc\0" "smpch\0" "rmpch\0" "smsc\0" "rmsc\0" "pctrm\0" "scesc\0"
    "scesa\0" "ehhlm\0" "elhlm\0" "elohlm\0" "erhlm\0" "ethlm\0" "evhlm\0" "sgr1\0" "slength\0"
    "OTi2\0" "OTrs\0" "OTnl\0" "OTbc\0" "OTko\0" "OTma\0" "OTG2\0" "OTG3\0" "OTG1\0" "OTG4\0"
    "OTGR\0" "OTGL\0" "OTGU\0" "OTGD\0" "OTGH\0" "OTGV\0" "OTGC\0" "meml\0" "memu\0" "box1\0";
// clang-format on

// How many names a table holds, and where each starts.
template <size_t Size>
constexpr size_t CountNames(const char (&text)[Size]) {
  size_t count = 0;
  for (size_t i = 0; i + 1 < Size; ++i)
    if (text[i] == '\0') ++count;
  return count;
}

template <size_t Count, size_t Size>
constexpr std::array<uint16_t, Count> NameOffsets(const char (&text)[Size]) {
  std::array<uint16_t, Count> offsets{};
  size_t at = 0;
  for (size_t i = 0; i < Count; ++i) {
    offsets[i] = static_cast<uint16_t>(at);
    while (text[at] != '\0') ++at;
    ++at;
  }
  return offsets;
}

constexpr bool NameLess(const char* a, const char* b) {
  while (*a != '\0' && *a == *b) {
    ++a;
    ++b;
  }
  return static_cast<unsigned char>(*a) < static_cast<unsigned char>(*b);
}

// The indexes of a table's names in the order of the names, for a binary
// search (a heap sort: few steps for the compiler to evaluate).
template <size_t Count, size_t Size>
constexpr std::array<uint16_t, Count> SortedIndexes(const char (&text)[Size],
                                                    const std::array<uint16_t, Count>& offsets) {
  std::array<uint16_t, Count> order{};
  for (size_t i = 0; i < Count; ++i) order[i] = static_cast<uint16_t>(i);
  auto less = [&](uint16_t x, uint16_t y) {
    return NameLess(text + offsets[x], text + offsets[y]);
  };
  auto sift = [&](size_t root, size_t end) {
    while (2 * root + 1 < end) {
      size_t child = 2 * root + 1;
      if (child + 1 < end && less(order[child], order[child + 1])) ++child;
      if (!less(order[root], order[child])) return;
      std::swap(order[root], order[child]);
      root = child;
    }
  };
  for (size_t i = Count / 2; i-- > 0;) sift(i, Count);
  for (size_t end = Count; end-- > 1;) {
    std::swap(order[0], order[end]);
    sift(0, end);
  }
  return order;
}

struct NameTable {
  const char* text;
  const uint16_t* offsets;
  const uint16_t* sorted;
  size_t count;

  const char* Name(size_t i) const { return text + offsets[i]; }
  // The index of `name`, or -1.
  int Find(std::string_view name) const {
    size_t low = 0, high = count;
    while (low < high) {
      const size_t mid = (low + high) / 2;
      const int cmp = name.compare(Name(sorted[mid]));
      if (cmp == 0) return sorted[mid];
      if (cmp < 0)
        high = mid;
      else
        low = mid + 1;
    }
    return -1;
  }
};

constexpr size_t kFlagCount = CountNames(kFlagNames);
constexpr size_t kNumberCount = CountNames(kNumberNames);
constexpr size_t kStringCount = CountNames(kStringNames);
static_assert(kFlagCount == TerminalDescription::kStandardFlags);
static_assert(kNumberCount == TerminalDescription::kStandardNumbers);
static_assert(kStringCount == TerminalDescription::kStandardStrings);

constexpr auto kFlagOffsets = NameOffsets<kFlagCount>(kFlagNames);
constexpr auto kNumberOffsets = NameOffsets<kNumberCount>(kNumberNames);
constexpr auto kStringOffsets = NameOffsets<kStringCount>(kStringNames);
constexpr auto kFlagSorted = SortedIndexes(kFlagNames, kFlagOffsets);
constexpr auto kNumberSorted = SortedIndexes(kNumberNames, kNumberOffsets);
constexpr auto kStringSorted = SortedIndexes(kStringNames, kStringOffsets);

constexpr NameTable kTables[] = {
    {kFlagNames, kFlagOffsets.data(), kFlagSorted.data(), kFlagCount},
    {kNumberNames, kNumberOffsets.data(), kNumberSorted.data(), kNumberCount},
    {kStringNames, kStringOffsets.data(), kStringSorted.data(), kStringCount},
};

const NameTable& Table(CapabilityKind kind) {
  return kTables[static_cast<size_t>(kind)];
}

}  // namespace

// ---------------------------------------------------------------------------
// The compiled file.

namespace {

constexpr int kLegacyMagic = 0432;
constexpr int kWideMagic = 01036;
constexpr size_t kHeaderSize = 12;

int Short(const char* p) {
  const auto low = static_cast<unsigned char>(p[0]), high = static_cast<unsigned char>(p[1]);
  return static_cast<int16_t>(static_cast<uint16_t>(low | high << 8));
}

int Long(const char* p) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(p[i]);
  return static_cast<int32_t>(v);
}

// A number as the description holds it: the negative ones (-1 absent, -2
// cancelled) are all absent.
int32_t NumberAt(const char* p, size_t numberSize) {
  const int v = numberSize == 2 ? Short(p) : Long(p);
  return v < 0 ? -1 : v;
}

// A region of the file, checked to lie inside it.
struct Cursor {
  size_t size;
  size_t at;
  // The start of the next `n` bytes, or nullopt where the file ends first.
  std::optional<size_t> Take(size_t n) {
    if (at > size || n > size - at) return std::nullopt;
    const size_t start = at;
    at += n;
    return start;
  }
};

// The offset in the file of a NUL-terminated string `offset` bytes into a
// table of `tableSize` bytes at `table`, or -1 where the offset is negative
// or the string does not end inside the table.
int32_t StringIn(const std::vector<char>& bytes, size_t table, size_t tableSize, long offset) {
  if (offset < 0 || static_cast<size_t>(offset) >= tableSize) return -1;
  const char* start = bytes.data() + table + offset;
  if (std::memchr(start, '\0', tableSize - static_cast<size_t>(offset)) == nullptr) return -1;
  return static_cast<int32_t>(table + static_cast<size_t>(offset));
}

}  // namespace

TerminalDescription::TerminalDescription() {
  numbers_.fill(-1);
  strings_.fill(-1);
}

std::optional<TerminalDescription> TerminalDescription::Parse(std::string_view fileBytes) {
  if (fileBytes.size() > kMaxFile) return std::nullopt;
  return FromBytes(std::vector<char>(fileBytes.begin(), fileBytes.end()));
}

std::optional<TerminalDescription> TerminalDescription::FromBytes(std::vector<char> bytes) {
  const size_t size = bytes.size();
  if (size < kHeaderSize || size > kMaxFile) return std::nullopt;
  const char* b = bytes.data();
  const int magic = Short(b);
  size_t numberSize;
  if (magic == kLegacyMagic && size <= kMaxLegacyFile) {
    numberSize = 2;
  } else if (magic == kWideMagic) {
    numberSize = 4;
  } else {
    return std::nullopt;
  }
  const int nameSize = Short(b + 2), flagCount = Short(b + 4), numberCount = Short(b + 6),
            stringCount = Short(b + 8), tableSize = Short(b + 10);
  if (nameSize < 0 || flagCount < 0 || numberCount < 0 || stringCount < 0 || tableSize < 0)
    return std::nullopt;

  Cursor c{size, kHeaderSize};
  const auto names = c.Take(static_cast<size_t>(nameSize));
  const auto flags = c.Take(static_cast<size_t>(flagCount));
  if ((nameSize + flagCount) % 2 != 0) ++c.at;
  const auto numbers = c.Take(static_cast<size_t>(numberCount) * numberSize);
  const auto offsets = c.Take(static_cast<size_t>(stringCount) * 2);
  const auto table = c.Take(static_cast<size_t>(tableSize));
  if (!names || !flags || !numbers || !offsets || !table) return std::nullopt;

  TerminalDescription d;
  const void* nameEnd = std::memchr(b + *names, '\0', static_cast<size_t>(nameSize));
  d.namesLength_ =
      static_cast<uint32_t>(nameEnd ? static_cast<const char*>(nameEnd) - (b + *names) : nameSize);
  for (size_t i = 0; i < std::min<size_t>(static_cast<size_t>(flagCount), kStandardFlags); ++i)
    d.flags_[i] = static_cast<int8_t>(b[*flags + i]);
  for (size_t i = 0; i < std::min<size_t>(static_cast<size_t>(numberCount), kStandardNumbers); ++i)
    d.numbers_[i] = NumberAt(b + *numbers + i * numberSize, numberSize);
  for (size_t i = 0; i < std::min<size_t>(static_cast<size_t>(stringCount), kStandardStrings); ++i)
    d.strings_[i] =
        StringIn(bytes, *table, static_cast<size_t>(tableSize), Short(b + *offsets + 2 * i));

  d.bytes_ = std::move(bytes);
  d.ReadExtended(c.at + static_cast<size_t>(tableSize % 2), numberSize);
  return d;
}

// ncurses' extended capabilities at `at`, where the file has them. Their
// names come after their strings in one table: a section that does not fit
// the file would leave the names' start unknown, so then none is taken; a
// capability whose own offsets are wrong is left out alone.
void TerminalDescription::ReadExtended(size_t at, size_t numberSize) {
  const std::vector<char>& bytes = bytes_;
  const char* b = bytes.data();
  Cursor c{bytes.size(), at};
  const auto header = c.Take(10);
  if (!header) return;
  const int flagCount = Short(b + *header), numberCount = Short(b + *header + 2),
            stringCount = Short(b + *header + 4), tableSize = Short(b + *header + 8);
  if (flagCount <= 0 && numberCount <= 0 && stringCount <= 0) return;
  if (flagCount < 0 || numberCount < 0 || stringCount < 0 || tableSize < 0) return;
  const size_t flagsN = static_cast<size_t>(flagCount), numbersN = static_cast<size_t>(numberCount),
               stringsN = static_cast<size_t>(stringCount);
  const size_t total = flagsN + numbersN + stringsN;
  const auto flags = c.Take(flagsN);
  if (flagsN % 2 != 0) ++c.at;
  const auto numbers = c.Take(numbersN * numberSize);
  const auto values = c.Take(stringsN * 2);
  const auto names = c.Take(total * 2);
  const auto table = c.Take(static_cast<size_t>(tableSize));
  if (!flags || !numbers || !values || !names || !table) return;

  // The strings, and where the names begin: after every string there is.
  std::vector<int32_t> strings(stringsN);
  size_t base = 0;
  for (size_t i = 0; i < stringsN; ++i) {
    strings[i] =
        StringIn(bytes, *table, static_cast<size_t>(tableSize), Short(b + *values + 2 * i));
    if (strings[i] >= 0) base += std::strlen(b + strings[i]) + 1;
  }
  if (base > static_cast<size_t>(tableSize)) return;
  const size_t nameTable = *table + base, nameTableSize = static_cast<size_t>(tableSize) - base;

  extended_.reserve(total);
  for (size_t j = 0; j < total; ++j) {
    const int32_t name = StringIn(bytes, nameTable, nameTableSize, Short(b + *names + 2 * j));
    if (name < 0 || b[name] == '\0') continue;
    ExtendedEntry e{static_cast<uint32_t>(name), CapabilityKind::kFlag, 0};
    if (j < flagsN) {
      e.value = static_cast<int8_t>(b[*flags + j]);
    } else if (j < flagsN + numbersN) {
      e.kind = CapabilityKind::kNumber;
      e.value = NumberAt(b + *numbers + (j - flagsN) * numberSize, numberSize);
    } else {
      e.kind = CapabilityKind::kString;
      e.value = strings[j - flagsN - numbersN];
    }
    // A name given twice keeps its first capability, as a lookup finds.
    const bool twice = std::any_of(extended_.begin(), extended_.end(), [&](const ExtendedEntry& x) {
      return x.kind == e.kind && std::strcmp(b + x.name, b + e.name) == 0;
    });
    if (!twice) extended_.push_back(e);
  }
}

std::string_view TerminalDescription::Names() const {
  if (bytes_.empty()) return {};
  return {bytes_.data() + kHeaderSize, namesLength_};
}

const char* TerminalDescription::String(const char* name) const {
  if (name == nullptr) return nullptr;
  if (const int i = Table(CapabilityKind::kString).Find(name); i >= 0)
    return At(strings_[static_cast<size_t>(i)]);
  for (const ExtendedEntry& e : extended_)
    if (e.kind == CapabilityKind::kString && std::strcmp(bytes_.data() + e.name, name) == 0)
      return At(e.value);
  return nullptr;
}

bool TerminalDescription::Flag(const char* name) const {
  if (name == nullptr) return false;
  if (const int i = Table(CapabilityKind::kFlag).Find(name); i >= 0)
    return flags_[static_cast<size_t>(i)] > 0;
  for (const ExtendedEntry& e : extended_)
    if (e.kind == CapabilityKind::kFlag && std::strcmp(bytes_.data() + e.name, name) == 0)
      return e.value > 0;
  return false;
}

int TerminalDescription::Number(const char* name) const {
  if (name == nullptr) return -1;
  if (const int i = Table(CapabilityKind::kNumber).Find(name); i >= 0)
    return numbers_[static_cast<size_t>(i)];
  for (const ExtendedEntry& e : extended_)
    if (e.kind == CapabilityKind::kNumber && std::strcmp(bytes_.data() + e.name, name) == 0)
      return e.value;
  return -1;
}

std::vector<TerminalDescription::Extended> TerminalDescription::ExtendedCapabilities() const {
  std::vector<Extended> out;
  out.reserve(extended_.size());
  for (const ExtendedEntry& e : extended_) out.push_back({bytes_.data() + e.name, e.kind});
  return out;
}

size_t TerminalDescription::StandardCount(CapabilityKind kind) {
  return Table(kind).count;
}

const char* TerminalDescription::StandardName(CapabilityKind kind, size_t index) {
  const NameTable& t = Table(kind);
  return index < t.count ? t.Name(index) : nullptr;
}

// ---------------------------------------------------------------------------
// Finding the file.

namespace {

constexpr const char* kSystemDirectories[] = {"/etc/terminfo", "/lib/terminfo",
                                              "/usr/share/terminfo", "/usr/lib/terminfo"};

// A regular file's bytes, if it is no larger than any description can be.
// One open, fstat, read (or a few) and close.
bool ReadDescriptionFile(const char* path, std::vector<char>& out) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st {};
  const bool fits = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
                    static_cast<unsigned long long>(st.st_size) <= TerminalDescription::kMaxFile;
  if (fits) {
    out.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (got < out.size()) {
      const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
      if (n > 0) {
        got += static_cast<size_t>(n);
      } else if (!(n < 0 && errno == EINTR)) {
        break;
      }
    }
    out.resize(got);
  }
  ::close(fd);
  return fits;
}

bool AcceptableName(const char* term) {
  if (term == nullptr || term[0] == '\0' || term[0] == '.') return false;
  const size_t length = ::strnlen(term, TerminalDescription::kMaxNameLength + 1);
  if (length > TerminalDescription::kMaxNameLength) return false;
  return std::memchr(term, '/', length) == nullptr && std::memchr(term, ':', length) == nullptr;
}

const char* Environment(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && v[0] != '\0' ? v : nullptr;
}

}  // namespace

std::optional<TerminalDescription> TerminalDescription::Load(const char* term) {
  if (!AcceptableName(term)) return std::nullopt;
  const std::string_view name(term);
  const auto first = static_cast<unsigned char>(name[0]);
  static constexpr char kHex[] = "0123456789abcdef";
  const char letter[] = {name[0], '\0'};
  const char hex[] = {kHex[first >> 4], kHex[first & 15], '\0'};
  std::string path;
  std::vector<char> bytes;
  std::optional<TerminalDescription> found;
  // One directory, in both of its layouts; true once found. A file that is
  // not a description does not end the search.
  auto in = [&](std::string_view directory) {
    if (directory.empty()) return false;
    for (const char* leaf : {letter, hex}) {
      path.assign(directory);
      path += '/';
      path += leaf;
      path += '/';
      path += name;
      if (ReadDescriptionFile(path.c_str(), bytes) && (found = FromBytes(std::move(bytes))))
        return true;
    }
    return false;
  };
  auto inSystem = [&] {
    for (const char* dir : kSystemDirectories)
      if (in(dir)) return true;
    return false;
  };

  // The environment names directories only for a program running as its user.
  const bool ownEnvironment = ::getuid() == ::geteuid() && ::getgid() == ::getegid();
  if (ownEnvironment) {
    if (const char* dir = Environment("TERMINFO"); dir && in(dir)) return found;
    if (const char* home = Environment("HOME"); home && in(std::string(home) + "/.terminfo"))
      return found;
    if (const char* dirs = Environment("TERMINFO_DIRS")) {
      std::string_view rest(dirs);
      for (;;) {
        const size_t colon = rest.find(':');
        const std::string_view entry = rest.substr(0, colon);
        if (entry.empty() ? inSystem() : in(entry)) return found;
        if (colon == std::string_view::npos) break;
        rest.remove_prefix(colon + 1);
      }
    }
  }
  inSystem();
  return found;
}

// ---------------------------------------------------------------------------
// The parameter language, as ncurses' tparm expands it.

namespace {

constexpr size_t kStackSize = 20;  // as ncurses': a push beyond is lost
constexpr int kMaxWidth = 10000;   // a longer width or precision is dropped

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The character at `i` of a format, which may be its end: a format is a C
// string, so there its NUL is.
[[gnu::always_inline]] inline char Peek(std::string_view f, size_t i) {
  return f.data()[i];
}

// A format of %d %o %x %X %s: its printf flags, width and precision, as the
// characters between the '%' and the conversion spell them.
struct Spec {
  size_t from = 0, to = 0;  // those characters (':' among them)
  bool err = false;         // a width over kMaxWidth or a second '.': all dropped
};

// Reads what may stand between '%' and the conversion: digits, '.', '#',
// ' ', and '-' after a ':' (which keeps %- the subtraction). Returns where
// the conversion (or the operator) is.
size_t ReadSpec(std::string_view f, size_t i, Spec& spec) {
  spec.from = i;
  bool allowMinus = false, dot = false;
  int value = 0;
  for (; i < f.size(); ++i) {
    const char c = f[i];
    if (c == '.') {
      if (dot) spec.err = true;
      dot = true;
      value = 0;
    } else if (c == '#' || c == ' ') {
    } else if (c == ':') {
      allowMinus = true;
    } else if (c == '-' && allowMinus) {
    } else if (IsDigit(c)) {
      if (value <= kMaxWidth) value = value * 10 + (c - '0');
      if (value > kMaxWidth) spec.err = true;
    } else {
      break;
    }
  }
  spec.to = i;
  return i;
}

// printf's reading of the characters ReadSpec took, with the ':' left out:
// flags, then a width, then '.' and a precision, then the conversion. In
// any other order printf writes the format itself, and so does this.
struct Printf {
  bool left = false, space = false, alt = false, zero = false;
  int width = 0, precision = -1;
  bool wellFormed = true;
};

Printf ReadPrintf(std::string_view f, const Spec& spec) {
  Printf p;
  if (spec.err) return p;
  size_t i = spec.from;
  auto next = [&] {
    while (i < spec.to && f[i] == ':') ++i;
    return i < spec.to ? f[i] : '\0';
  };
  for (char c = next(); c == '-' || c == ' ' || c == '#' || c == '0'; ++i, c = next()) {
    if (c == '-') p.left = true;
    if (c == ' ') p.space = true;
    if (c == '#') p.alt = true;
    if (c == '0') p.zero = true;
  }
  for (char c = next(); IsDigit(c); ++i, c = next()) p.width = p.width * 10 + (c - '0');
  if (next() == '.') {
    ++i;
    p.precision = 0;
    for (char c = next(); IsDigit(c); ++i, c = next()) p.precision = p.precision * 10 + (c - '0');
  }
  p.wellFormed = next() == '\0';
  return p;
}

// What an expansion sends, gathered on the stack and made a string once.
// After a character 0 nothing more is kept: curses' result ends there.
class Output {
 public:
  [[gnu::always_inline]] void Put(char c) {
    if (cut_) return;
    if (c == '\0') {
      cut_ = true;
      return;
    }
    if (n_ == sizeof buf_) Spill();
    buf_[n_++] = c;
  }
  void Append(const char* s, size_t length) {
    if (cut_) return;
    if (length > sizeof buf_ - n_) Spill();
    if (length > sizeof buf_) {
      spill_.append(s, length);
      return;
    }
    std::memcpy(buf_ + n_, s, length);
    n_ += length;
  }
  void Fill(size_t count, char c) {
    for (; count > 0; --count) Put(c);
  }
  bool cut() const { return cut_; }
  std::string Take() {
    if (spill_.empty()) return std::string(buf_, n_);
    Spill();
    return std::move(spill_);
  }

 private:
  void Spill() {
    spill_.append(buf_, n_);
    n_ = 0;
  }
  char buf_[128];
  size_t n_ = 0;
  std::string spill_;
  bool cut_ = false;
};

// `value` as printf's %d, %o, %x or %X would write it.
void AppendNumber(Output& out, const Printf& p, char conversion, int value) {
  char digits[16];
  size_t n = 0;
  const bool isSigned = conversion == 'd';
  const bool negative = isSigned && value < 0;
  unsigned magnitude = negative ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  const unsigned radix = conversion == 'd' ? 10 : conversion == 'o' ? 8 : 16;
  const char* alphabet = conversion == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
  for (unsigned m = magnitude; m != 0; m /= radix) digits[n++] = alphabet[m % radix];
  // The digits, at least as many as the precision asks (none for 0 with a
  // precision of 0), one leading 0 for an octal %#o.
  size_t zeros = p.precision > static_cast<int>(n) ? static_cast<size_t>(p.precision) - n : 0;
  if (n == 0 && p.precision < 0) zeros = 1;
  if (conversion == 'o' && p.alt && zeros == 0 && (n == 0 || digits[n - 1] != '0')) zeros = 1;
  const char* prefix = negative                                 ? "-"
                       : isSigned && p.space                    ? " "
                       : p.alt && magnitude != 0 && radix == 16 ? (conversion == 'X' ? "0X" : "0x")
                                                                : "";
  const size_t length = std::strlen(prefix) + zeros + n;
  const size_t width = static_cast<size_t>(p.width);
  const size_t fill = width > length ? width - length : 0;
  if (!p.left && !(p.zero && p.precision < 0)) out.Fill(fill, ' ');
  out.Append(prefix, std::strlen(prefix));
  if (!p.left && p.zero && p.precision < 0) out.Fill(fill, '0');
  out.Fill(zeros, '0');
  while (n > 0) out.Put(digits[--n]);
  if (p.left) out.Fill(fill, ' ');
}

// The stack of numbers: a pop of an empty stack gives 0. Only what was
// pushed is read, so the slots need no clearing first.
struct Stack {
  std::array<int, kStackSize> slots;
  size_t depth = 0;
  [[gnu::always_inline]] void Push(int v) {
    if (depth < kStackSize) slots[depth++] = v;
  }
  [[gnu::always_inline]] int Pop() { return depth > 0 ? slots[--depth] : 0; }
};

int Wrap(long long v) {
  return static_cast<int>(static_cast<uint32_t>(static_cast<unsigned long long>(v)));
}

// A binary operator on x and y (y popped first), in 32 bits as C's int
// wraps; a division by 0 gives 0.
// The operators that take two numbers off the stack and push one.
bool IsBinaryOperator(char op) {
  return op != '\0' && std::string_view("+-*/mAO&|^=<>").find(op) != std::string_view::npos;
}

int Operate(char op, int x, int y) {
  switch (op) {
    case '+':
      return Wrap(static_cast<long long>(x) + y);
    case '-':
      return Wrap(static_cast<long long>(x) - y);
    case '*':
      return Wrap(static_cast<long long>(x) * y);
    case '/':
      return y == 0 ? 0 : Wrap(static_cast<long long>(x) / y);
    case 'm':
      return y == 0 ? 0 : static_cast<int>(static_cast<long long>(x) % y);
    case 'A':
      return x && y;
    case 'O':
      return x || y;
    case '&':
      return x & y;
    case '|':
      return x | y;
    case '^':
      return x ^ y;
    case '=':
      return x == y;
    case '<':
      return x < y;
    default:
      return x > y;
  }
}

// Whether the format names a parameter (%p1 to %p9) and, where it names
// none, what ncurses counts for a termcap string: how many parameters it
// takes in order (at most 2). The operators are read as the expansion reads
// them; the reading ends at the first parameter named.
struct Analysis {
  bool namesParameter = false;
  int termcapCount = 0;
};

Analysis Analyse(std::string_view f) {
  Analysis a;
  int lastPushed = -1, level = -1;
  auto bump = [&] {
    if (level < 0 && a.termcapCount < 2) ++a.termcapCount;
  };
  for (size_t i = 0; i < f.size();) {
    if (f[i] == '%') {
      Spec spec;
      i = ReadSpec(f, i + 1, spec);
      switch (Peek(f, i)) {
        case 'd':
        case 'o':
        case 'x':
        case 'X':
        case 'c':
          if (lastPushed <= 0) bump();
          level -= 1;
          lastPushed = -1;
          break;
        case 'l':
        case 's':
          if (lastPushed > 0) level -= 1;
          bump();
          break;
        case 'p': {
          const int n = Peek(f, ++i) - '0';
          if (n >= 1 && n <= 9) {
            a.namesParameter = true;
            return a;
          }
          if (n == 0) {
            ++level;
            lastPushed = 0;
          }
          break;
        }
        case 'P':
          ++i;
          break;
        case 'g':
          ++level;
          ++i;
          break;
        case '\'':
          ++level;
          i = std::min(i + 2, f.size());
          lastPushed = -1;
          break;
        case '{':
          ++level;
          for (++i; IsDigit(Peek(f, i));) ++i;
          break;
        case '!':
        case '~':
          bump();
          lastPushed = -1;
          break;
        default:
          if (IsBinaryOperator(Peek(f, i))) {
            bump();
            level -= 1;
            lastPushed = -1;
          }
          break;
      }
    }
    if (Peek(f, i) != '\0') ++i;
  }
  return a;
}

// Skips a condition's part not taken: from after %t to its %e or %;
// (`toElse`), or from after %e to its %;. Returns where that %e or %; 's
// letter is, or the end.
size_t SkipPart(std::string_view f, size_t i, bool toElse) {
  int level = 0;
  while (Peek(f, i) != '\0') {
    if (f[i] == '%') {
      const char c = Peek(f, ++i);
      if (c == '?') {
        ++level;
      } else if (c == ';') {
        if (level == 0) return i;
        --level;
      } else if (c == 'e' && toElse && level == 0) {
        return i;
      }
    }
    if (Peek(f, i) != '\0') ++i;
  }
  return i;
}

}  // namespace

std::string FormatTerminfo(const char* format, std::initializer_list<int> params,
                           TerminfoVariables* variables) {
  return FormatTerminfo(format, params.begin(), params.size(), variables);
}

std::string FormatTerminfo(const char* format, const int* params, size_t count,
                           TerminfoVariables* variables) {
  if (format == nullptr) return {};
  const std::string_view f(format);
  const size_t size = f.size();
  Output out;
  // Most of a string is text to send as it is.
  size_t i = 0;
  auto literal = [&] {
    const void* percent = std::memchr(f.data() + i, '%', size - i);
    const size_t end =
        percent ? static_cast<size_t>(static_cast<const char*>(percent) - f.data()) : size;
    out.Append(f.data() + i, end - i);
    i = end;
  };
  literal();
  if (i == size) return out.Take();

  std::array<int, 9> p{};
  const Analysis analysis = Analyse(f);
  // Only the parameters the format uses are taken; the others stay 0 (for a
  // termcap string's %i, which counts up two).
  const size_t taken =
      analysis.namesParameter ? p.size() : static_cast<size_t>(analysis.termcapCount);
  for (size_t k = 0; k < std::min(count, taken); ++k) p[k] = params[k];
  // The variables, cleared where a string is the first to use them.
  std::array<int, 26> dynamics, statics;
  bool dynamicsUsed = false, staticsUsed = variables != nullptr;
  Stack stack;
  bool incremented = false;
  const bool termcap = !analysis.namesParameter;
  if (termcap)
    for (int k = analysis.termcapCount; k-- > 0;) stack.Push(p[static_cast<size_t>(k)]);

  while (i < size) {
    if (f[i] != '%') {
      literal();
      continue;
    }
    Spec spec;
    i = ReadSpec(f, i + 1, spec);
    const char op = Peek(f, i);
    switch (op) {
      case '%':
        out.Put('%');
        break;
      case 'd':
      case 'o':
      case 'x':
      case 'X':
      case 's': {
        const int x = stack.Pop();
        if (out.cut()) break;
        const Printf pf = spec.from == spec.to ? Printf{} : ReadPrintf(f, spec);
        if (!pf.wellFormed) {
          out.Put('%');
          for (size_t k = spec.from; k < spec.to; ++k)
            if (f[k] != ':') out.Put(f[k]);
          out.Put(op);
        } else if (op == 's') {
          out.Fill(static_cast<size_t>(pf.width), ' ');
        } else {
          AppendNumber(out, pf, op, x);
        }
        break;
      }
      case 'c': {
        const int c = stack.Pop();
        out.Put(static_cast<char>(c == 0 ? 0200 : c));
        break;
      }
      case 'l':
        stack.Pop();
        stack.Push(0);
        break;
      case 'p': {
        const int n = Peek(f, ++i) - '1';
        if (n >= 0 && n < 9) stack.Push(p[static_cast<size_t>(n)]);
        break;
      }
      case 'P':
      case 'g': {
        const char v = Peek(f, ++i);
        int* slot = nullptr;
        if (v >= 'A' && v <= 'Z') {
          if (!staticsUsed) statics.fill(0);
          staticsUsed = true;
          slot = &(variables ? variables->statics : statics)[static_cast<size_t>(v - 'A')];
        } else if (v >= 'a' && v <= 'z') {
          if (!dynamicsUsed) dynamics.fill(0);
          dynamicsUsed = true;
          slot = &dynamics[static_cast<size_t>(v - 'a')];
        } else {
          break;
        }
        if (op == 'P')
          *slot = stack.Pop();
        else
          stack.Push(*slot);
        break;
      }
      case '\'':
        stack.Push(static_cast<unsigned char>(Peek(f, ++i)));
        if (i < size) ++i;
        break;
      case '{': {
        uint32_t number = 0;
        for (++i; IsDigit(Peek(f, i)); ++i)
          number = number * 10 + static_cast<uint32_t>(Peek(f, i) - '0');
        stack.Push(static_cast<int>(number));
        break;
      }
      case '!':
        stack.Push(!stack.Pop());
        break;
      case '~':
        stack.Push(~stack.Pop());
        break;
      case 'i':
        // Once: the first two parameters count from 1. Taken in order for
        // termcap, they are in the stack's first two places already.
        if (!incremented) {
          incremented = true;
          p[0] = Wrap(static_cast<long long>(p[0]) + 1);
          p[1] = Wrap(static_cast<long long>(p[1]) + 1);
          if (termcap) {
            stack.slots[0] = p[0];
            stack.slots[1] = p[1];
          }
        }
        break;
      case 't':
        if (!stack.Pop()) i = SkipPart(f, i + 1, true);
        break;
      case 'e':
        i = SkipPart(f, i + 1, false);
        break;
      default:  // the operators of two; %? %; and anything unknown do nothing
        if (IsBinaryOperator(op)) {
          const int y = stack.Pop();
          const int x = stack.Pop();
          stack.Push(Operate(op, x, y));
        }
        break;
    }
    if (i < size) ++i;
  }
  return out.Take();
}
