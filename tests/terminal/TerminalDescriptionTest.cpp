// The terminfo descriptions as the program reads them, against ncurses'
// libtinfo reading the same files: every capability of the descriptions
// installed here, the expansion of their parameter strings and of formats
// written for each operator, where a description is looked for, and files
// cut short or damaged.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/TerminalDescription.h"

// libtinfo, to compare with; term.h's capability macros would rewrite
// ordinary names, so only these are declared.
struct term;
extern "C" {
int setupterm(const char* name, int fd, int* error);
term* set_curterm(term* terminal);
int del_curterm(term* terminal);
char* tigetstr(const char* name);
int tigetflag(const char* name);
int tigetnum(const char* name);
char* tiparm(const char* format, ...);
}

namespace fs = std::filesystem;

namespace {

// Descriptions users have, and a few of other kinds: 32-bit numbers
// (*-direct), old terminals with involved sgr strings, dumb.
// clang-format off
const char* const kTerminals[] = {
    "xterm", "xterm-256color", "xterm-direct", "screen", "screen-256color", "tmux-256color",
    "linux", "vt100", "vt220", "vt52", "ansi", "dumb", "rxvt-unicode-256color", "putty",
    "putty-256color", "st-256color", "konsole", "konsole-direct", "gnome", "alacritty",
    "alacritty-direct", "xterm-kitty", "foot", "wezterm", "cons25", "sun", "hp2621", "wy60",
    "tvi925", "adm3a",
};
// clang-format on

constexpr const char* kSystemDirectories[] = {"/etc/terminfo", "/lib/terminfo",
                                              "/usr/share/terminfo", "/usr/lib/terminfo"};

std::string Visible(const char* s) {
  if (s == nullptr) return "(absent)";
  std::string out;
  for (; *s; ++s) {
    const auto c = static_cast<unsigned char>(*s);
    if (c < 32 || c >= 127) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string Visible(const std::string& s) {
  return Visible(s.c_str());
}

// An environment variable set (or unset) for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_.c_str(), old_->c_str(), 1);
    else
      ::unsetenv(name_.c_str());
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// The system's description directories only, as the tests compare them.
struct SystemOnly {
  ScopedEnv terminfo{"TERMINFO", nullptr};
  ScopedEnv dirs{"TERMINFO_DIRS", nullptr};
  ScopedEnv home{"HOME", "/nonexistent"};
  ScopedEnv lines{"LINES", nullptr};
  ScopedEnv columns{"COLUMNS", nullptr};
};

// One description loaded by libtinfo as cur_term, for tigetstr and the rest.
class Libtinfo {
 public:
  explicit Libtinfo(const char* name) {
    fd_ = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    int error = 0;
    loaded_ = setupterm(name, fd_, &error) == 0;
  }
  ~Libtinfo() {
    if (loaded_) del_curterm(set_curterm(nullptr));
    if (fd_ >= 0) ::close(fd_);
  }
  Libtinfo(const Libtinfo&) = delete;
  Libtinfo& operator=(const Libtinfo&) = delete;
  bool loaded() const { return loaded_; }

  static const char* String(const char* name) {
    const char* s = tigetstr(name);
    return s == reinterpret_cast<char*>(-1) ? nullptr : s;
  }
  static bool Flag(const char* name) { return tigetflag(name) > 0; }
  static int Number(const char* name) {
    const int n = tigetnum(name);
    return n < 0 ? -1 : n;
  }

 private:
  int fd_ = -1;
  bool loaded_ = false;
};

// The capability names infocmp lists for a description, with their kinds
// (nullopt: cancelled, kind not shown).
std::map<std::string, std::optional<CapabilityKind>> InfocmpNames(const std::string& term) {
  std::map<std::string, std::optional<CapabilityKind>> names;
  const std::string command = "infocmp -x -1 " + term + " 2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return names;
  char line[8192];
  while (std::fgets(line, sizeof line, pipe.get())) {
    if (line[0] != '\t') continue;  // the comment and the names line
    std::string cap(line + 1);
    const size_t end = cap.find_first_of("#=@,");
    if (end == std::string::npos || end == 0) continue;
    const char mark = cap[end];
    names[cap.substr(0, end)] = mark == '#'   ? std::optional(CapabilityKind::kNumber)
                                : mark == '=' ? std::optional(CapabilityKind::kString)
                                : mark == '@' ? std::nullopt
                                              : std::optional(CapabilityKind::kFlag);
  }
  return names;
}

bool IsStandard(const std::string& name) {
  for (CapabilityKind kind :
       {CapabilityKind::kFlag, CapabilityKind::kNumber, CapabilityKind::kString}) {
    for (size_t i = 0; i < TerminalDescription::StandardCount(kind); ++i)
      if (name == TerminalDescription::StandardName(kind, i)) return true;
  }
  return false;
}

// The compiled file of a system description, as ncurses lays them out.
std::optional<std::string> SystemFile(const std::string& term) {
  for (const char* dir : kSystemDirectories) {
    std::ifstream in(std::string(dir) + "/" + term[0] + "/" + term, std::ios::binary);
    if (in) return std::string(std::istreambuf_iterator<char>(in), {});
  }
  return std::nullopt;
}

// The descriptions of kTerminals that libtinfo finds here; the others are
// named once, as not installed.
std::vector<std::string> InstalledTerminals() {
  SystemOnly env;
  std::vector<std::string> found;
  std::string missing;
  for (const char* t : kTerminals) {
    Libtinfo lib(t);
    if (lib.loaded())
      found.push_back(t);
    else
      missing += std::string(missing.empty() ? "" : ", ") + t;
  }
  if (!missing.empty()) std::printf("not installed here, not compared: %s\n", missing.c_str());
  return found;
}

// Every capability the two readers can be asked for, standard and extended,
// is the same in both. libtinfo must be holding the description.
void ExpectSameAsLibtinfo(const TerminalDescription& d, const std::string& what,
                          const std::vector<std::string>& extendedNames) {
  for (size_t i = 0; i < TerminalDescription::kStandardFlags; ++i) {
    const char* name = TerminalDescription::StandardName(CapabilityKind::kFlag, i);
    EXPECT_EQ(d.Flag(name), Libtinfo::Flag(name)) << what << " flag " << name;
  }
  for (size_t i = 0; i < TerminalDescription::kStandardNumbers; ++i) {
    const char* name = TerminalDescription::StandardName(CapabilityKind::kNumber, i);
    int expected = Libtinfo::Number(name);
    // setupterm puts the screen size into lines and cols: with no terminal
    // and no LINES or COLUMNS, the description's, or 24 by 80.
    if (std::strcmp(name, "lines") == 0 && d.Number(name) <= 0 && expected == 24) expected = -1;
    if (std::strcmp(name, "cols") == 0 && d.Number(name) <= 0 && expected == 80) expected = -1;
    EXPECT_EQ(d.Number(name), expected) << what << " number " << name;
  }
  for (size_t i = 0; i < TerminalDescription::kStandardStrings; ++i) {
    const char* name = TerminalDescription::StandardName(CapabilityKind::kString, i);
    EXPECT_EQ(Visible(d.String(name)), Visible(Libtinfo::String(name)))
        << what << " string " << name;
  }
  for (const std::string& name : extendedNames) {
    const char* n = name.c_str();
    EXPECT_EQ(d.Flag(n), Libtinfo::Flag(n)) << what << " extended flag " << n;
    EXPECT_EQ(d.Number(n), Libtinfo::Number(n)) << what << " extended number " << n;
    EXPECT_EQ(Visible(d.String(n)), Visible(Libtinfo::String(n)))
        << what << " extended string " << n;
  }
}

TEST(TerminalDescription, EveryInstalledDescriptionReadsAsLibtinfoReadsIt) {
  const std::vector<std::string> terms = InstalledTerminals();
  if (terms.empty()) GTEST_SKIP() << "none of the terminal descriptions is installed";
  SystemOnly env;
  for (const std::string& t : terms) {
    SCOPED_TRACE(t);
    const std::optional<TerminalDescription> d = TerminalDescription::Load(t.c_str());
    ASSERT_TRUE(d.has_value()) << "libtinfo finds " << t << ", Load does not";
    Libtinfo lib(t.c_str());
    ASSERT_TRUE(lib.loaded());

    // The extended names: those infocmp lists, and those read here, are the
    // same ones of the same kinds.
    std::map<std::string, std::optional<CapabilityKind>> listed;
    for (const auto& [name, kind] : InfocmpNames(t))
      if (!IsStandard(name)) listed[name] = kind;
    std::map<std::string, std::optional<CapabilityKind>> read;
    for (const TerminalDescription::Extended& e : d->ExtendedCapabilities()) {
      EXPECT_FALSE(IsStandard(e.name)) << e.name;
      read[e.name] = e.kind;
    }
    std::vector<std::string> names;
    for (const auto& [name, kind] : listed) {
      names.push_back(name);
      ASSERT_TRUE(read.count(name)) << "infocmp lists " << name << ", the description lacks it";
      if (kind) {
        EXPECT_EQ(static_cast<int>(*read[name]), static_cast<int>(*kind)) << name;
      }
    }
    for (const auto& [name, kind] : read) EXPECT_TRUE(listed.count(name)) << "not listed: " << name;

    ExpectSameAsLibtinfo(*d, t, names);
    // A name that is no capability is absent of every kind.
    EXPECT_EQ(d->String("no-such-cap"), nullptr);
    EXPECT_FALSE(d->Flag("no-such-cap"));
    EXPECT_EQ(d->Number("no-such-cap"), -1);
  }
}

// ---------------------------------------------------------------------------
// The parameter language.

using Args = std::array<int, 9>;

std::string Tiparm(const char* format, const Args& a) {
  const char* s = tiparm(format, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]);
  return s ? s : "(null)";
}

std::string Ours(const char* format, const Args& a, TerminfoVariables* v = nullptr) {
  return FormatTerminfo(format, a.data(), a.size(), v);
}

// tiparm's static variables, which libtinfo keeps from call to call, back
// to 0, as a TerminfoVariables starts.
void ClearTiparmStatics() {
  std::string format;
  for (char v = 'A'; v <= 'Z'; ++v) format += std::string("%{0}%P") + v;
  tiparm(format.c_str());
}

// Strings with string parameters (%s, %l after a %p) make tiparm read a
// pointer where a number was given; those are compared with known results.
bool TiparmCanTake(const char* format) {
  return std::strstr(format, "%s") == nullptr && std::strstr(format, "%l") == nullptr;
}

const Args kArgumentSets[] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0},     {1, 1, 1, 1, 1, 1, 1, 1, 1},
    {1, 0, 1, 0, 1, 0, 1, 0, 1},     {0, 1, 0, 1, 0, 1, 0, 1, 0},
    {24, 79, 0, 1, 0, 0, 1, 0, 0},   {7, 15, 1, 0, 0, 1, 0, 0, 1},
    {255, 199, 3, 2, 1, 0, 0, 0, 1}, {16, 232, 40, 10, 5, 1, 1, 1, 1},
    {8, 9, 0, 0, 1, 1, 0, 1, 0},     {65535, 12345, 7, 7, 7, 7, 7, 7, 7},
};

TEST(TerminfoFormat, TheDescriptionsParameterStringsExpandAsTiparmExpandsThem) {
  const std::vector<std::string> terms = InstalledTerminals();
  if (terms.empty()) GTEST_SKIP() << "none of the terminal descriptions is installed";
  SystemOnly env;
  int compared = 0;
  for (const std::string& t : terms) {
    const std::optional<TerminalDescription> d = TerminalDescription::Load(t.c_str());
    ASSERT_TRUE(d.has_value()) << t;
    Libtinfo lib(t.c_str());
    ASSERT_TRUE(lib.loaded()) << t;
    // The static variables live as long as the terminal, in both.
    TerminfoVariables variables;
    std::vector<const char*> names;
    for (size_t i = 0; i < TerminalDescription::kStandardStrings; ++i)
      names.push_back(TerminalDescription::StandardName(CapabilityKind::kString, i));
    std::vector<TerminalDescription::Extended> extended = d->ExtendedCapabilities();
    for (const auto& e : extended)
      if (e.kind == CapabilityKind::kString) names.push_back(e.name);
    for (const char* name : names) {
      const char* s = d->String(name);
      if (s == nullptr || std::strchr(s, '%') == nullptr || !TiparmCanTake(s)) continue;
      for (const Args& a : kArgumentSets) {
        ++compared;
        EXPECT_EQ(Visible(Ours(s, a, &variables)), Visible(Tiparm(s, a)))
            << t << " " << name << "=" << Visible(s) << " with " << a[0] << "," << a[1] << ","
            << a[2] << "...";
      }
    }
  }
  // cup at the least, in every description that places the cursor.
  EXPECT_GT(compared, 0);
}

struct FormatCase {
  const char* format;
  Args args;
};

// A case for each operator, flag and corner of the language.
const FormatCase kFormats[] = {
    {"plain text", {}},
    {"%%", {}},
    {"100%%%p1%d", {5}},
    {"%p1%c", {65}},
    {"[%p1%c]", {0}},  // sent as 0200
    {"%p1%5c", {66}},  // a width means nothing to %c
    {"%p1%d,%p1%o,%p1%x,%p1%X", {4095}},
    {"%p1%d,%p1%o,%p1%x,%p1%X", {-5}},
    {"%p1%d", {-2147483647 - 1}},
    {"[%p1%5d][%p1%:-5d][%p1%05d][%p1%.3d][%p1%05.3d][%p1%:-05d]", {42}},
    {"[%p1% d][%p1%: -4d][%p1%  d]", {42}},
    {"[%p1% d]", {-42}},
    {"[%p1%#o][%p1%#x][%p1%#X][%p1%#5x][%p1%#.5x][%p1%#05x][%p1%#d]", {255}},
    {"[%p1%#o][%p1%#x][%p1%.0d][%p1%#.0o][%p1%.0o][%p1%.0x][%p1%5.0d]", {0}},
    {"[%p1%.d][%p1%5.d][%p1%8.4x][%p1%:-8.4X][%p1%00005d][%p1%050d]", {42}},
    {"[%p1%10000d]", {1}},
    {"[%p1%10001d][%p1%1.2.3d]", {42}},      // dropped: plain %d
    {"[%p1%5#d][%p1%.3 d][%p1%5 d]", {42}},  // printf writes these as they are
    {"[%p1%:5-d][%p1%#:-5x][%p1%:-#5x][%p1%:-0 5d]", {42}},
    {"%p1%p2%:+d", {3, 4}},  // %: then +: the addition, and a 'd'
    {"%p1%-5d", {3}},        // %- is the subtraction
    {"%p9%p8%p7%p6%p5%p4%p3%p2%p1%d%d%d%d%d%d%d%d%d", {1, 2, 3, 4, 5, 6, 7, 8, 9}},
    {"%p0%d%p1%d", {7}},
    {"%p1%Pa%p2%Pz%gz%d%ga%d", {11, 22}},
    {"%ga%d%gq%d", {}},  // unset dynamic variables are 0
    {"%p1%PA%p2%PZ%gA%gZ%+%d", {40, 2}},
    {"%'A'%d%'%'%d%' '%d", {}},
    {"%{0}%d%{123}%d%{2147483647}%d", {}},
    {"%{12x%d", {}},
    {"%{2147483647}%{1}%+%d", {}},
    {"%p1%p2%+%d %p1%p2%-%d %p1%p2%*%d %p1%p2%/%d %p1%p2%m%d", {17, 5}},
    {"%p1%p2%+%d %p1%p2%-%d %p1%p2%*%d %p1%p2%/%d %p1%p2%m%d", {-17, 5}},
    {"%p1%p2%/%d %p1%p2%m%d", {17, 0}},
    {"%p1%p2%&%d %p1%p2%|%d %p1%p2%^%d", {12, 10}},
    {"%p1%p2%=%d %p1%p2%<%d %p1%p2%>%d", {3, 4}},
    {"%p1%p2%=%d %p1%p2%<%d %p1%p2%>%d", {4, 4}},
    {"%p1%p2%A%d %p1%p2%O%d %p1%!%d %p1%~%d", {0, 3}},
    {"%p1%p2%A%d %p1%p2%O%d %p1%!%d %p1%~%d", {2, 3}},
    {"%i%p1%d;%p2%d;%p3%d", {3, 5, 7}},
    {"%i%i%p1%d", {3}},
    {"%p1%d%i%p1%d", {3}},
    {"%?%p1%tyes%eno%;", {1}},
    {"%?%p1%tyes%eno%;", {0}},
    {"%?%p1%tonly%;.", {0}},
    {"%?%p1%{3}%>%tbig%e%p1%{1}%=%tone%eother%;", {5}},
    {"%?%p1%{3}%>%tbig%e%p1%{1}%=%tone%eother%;", {1}},
    {"%?%p1%{3}%>%tbig%e%p1%{1}%=%tone%eother%;", {0}},
    {"%?%p1%t%?%p2%tAB%eA-%;%e%?%p2%t-B%e--%;%;!", {1, 0}},
    {"%?%p1%t%?%p2%tAB%eA-%;%e%?%p2%t-B%e--%;%;!", {0, 1}},
    {"%?%p1%t%?%p2%tAB%eA-%;%e%?%p2%t-B%e--%;%;!", {0, 0}},
    {"%?%p1%t100%%%e%%%;", {0}},
    {"\033[%d;%dH", {3, 5}},    // no %p: the parameters in order
    {"\033[%i%d;%dH", {3, 5}},  // ... and %i then, as ncurses has it
    {"%+%d", {3, 4}},
    {"%{1}%d%d", {}},  // popping an empty stack gives 0
    {"%d", {}},
    {"%5%", {}},
    {"a%zb%", {}},
    {"%p1%", {1}},
    {"%p", {}},
    {"%{", {}},
    {"%?%p1%t", {0}},
    {"%e%;x", {}},
    {"%:", {}},
};

TEST(TerminfoFormat, EachOperatorExpandsAsTiparmExpandsIt) {
  ClearTiparmStatics();
  for (const FormatCase& c : kFormats) {
    EXPECT_EQ(Visible(Ours(c.format, c.args)), Visible(Tiparm(c.format, c.args)))
        << "format " << Visible(c.format);
  }
  // tiparm keeps its static variables for the next string; so do they here
  // when they are given.
  TerminfoVariables v;
  EXPECT_EQ(Ours("%p1%PM", {7}, &v), Tiparm("%p1%PM", {7}));
  EXPECT_EQ(Ours("%gM%d", {}, &v), Tiparm("%gM%d", {}));
  EXPECT_EQ(Ours("%gM%d", {}, &v), "7");
  EXPECT_EQ(Ours("%gM%d", {}), "0");
}

// What tiparm cannot be asked without string parameters, and what libtinfo
// does with a stack too deep, said here; each was checked against tiparm.
TEST(TerminfoFormat, StringOperatorsAndLimits) {
  struct Known {
    const char* format;
    Args args;
    std::string expected;
  };
  const Known kKnown[] = {
      {"[%p1%s]", {5}, "[]"},  // a number is no text
      {"[%{1}%5s][%{1}%:-3s][%{1}%05s]", {}, "[     ][   ][     ]"},
      {"%p1%l%d", {12345}, "0"},
      {"%s%{5}%d", {}, "5"},
      {"a%p1%cb", {256}, "a"},  // a character 0 ends what is sent
      {"a%p1%cb%p1%d", {512}, "a"},
      {"a%'", {}, "a"},  // a quote at the end (libtinfo would read past it)
  };
  for (const Known& k : kKnown)
    EXPECT_EQ(Visible(Ours(k.format, k.args)), Visible(k.expected)) << Visible(k.format);

  // Twenty numbers on the stack; the twenty-first push is lost.
  std::string format, expected;
  for (int i = 1; i <= 21; ++i) format += "%{" + std::to_string(i) + "}";
  for (int i = 0; i < 21; ++i) format += "%d,";
  for (int i = 20; i >= 1; --i) expected += std::to_string(i) + ",";
  expected += "0,";
  EXPECT_EQ(Ours(format.c_str(), {}), expected);

  // No format, and fewer parameters than it names.
  EXPECT_EQ(FormatTerminfo(nullptr, {1, 2}), "");
  EXPECT_EQ(FormatTerminfo("%p1%d;%p2%d;%p9%d", {4}), "4;0;0");
}

// Formats made at random from the language's pieces, with a fixed seed:
// what the tables above may not have thought of.
TEST(TerminfoFormat, RandomFormatsExpandAsTiparmExpandsThem) {
  // (Not a lone %' at the end: libtinfo reads past the string then.)
  // clang-format off
  const char* const pieces[] = {
      "%p1", "%p2", "%p3", "%p9", "%p0", "%d", "%o", "%x", "%X", "%c", "%5d", "%:-3d", "%.2x",
      "%#o", "% d", "%05", "%5.", "%.0", "%:-0 3", "%10001", "%#", "% ", "%:-", "%-", "%+", "%*",
      "%/", "%m", "%&", "%|", "%^", "%=", "%<", "%>", "%A", "%O", "%!", "%~", "%i", "%?", "%t",
      "%e", "%;", "%Pa", "%ga", "%PB", "%gB", "%gz", "%'x'", "%{7}", "%{300}", "%{256}", "%{0}",
      "%{2147483647}", "%{99999999999}", "%{", "%%", "%", "a", ";", "{", "}", "\033[", "%5", "%:",
      "%z",
  };
  // clang-format on
  std::mt19937 random(20240611);
  std::uniform_int_distribution<size_t> piece(0, std::size(pieces) - 1);
  std::uniform_int_distribution<size_t> length(1, 16);
  std::uniform_int_distribution<int> value(-300, 70000);
  ClearTiparmStatics();
  TerminfoVariables variables;  // kept from one format to the next, as tiparm keeps its own
  for (int n = 0; n < 20000; ++n) {
    std::string format;
    for (size_t k = length(random); k > 0; --k) format += pieces[piece(random)];
    Args a;
    for (int& x : a) x = value(random);
    ASSERT_EQ(Visible(Ours(format.c_str(), a, &variables)), Visible(Tiparm(format.c_str(), a)))
        << "format " << Visible(format) << " with " << a[0] << "," << a[1] << "," << a[2];
  }
}

// ---------------------------------------------------------------------------
// Compiled files made here, to put where Load looks and to damage.

struct Source {
  std::string names;
  bool wide = false;  // 32-bit numbers
  std::vector<int8_t> flags;
  std::vector<int> numbers;  // -1 absent, -2 cancelled
  // Strings by index; nullopt absent. A cancelled one: kCancelled.
  std::vector<std::optional<std::string>> strings;
  struct Ext {
    std::string name;
    CapabilityKind kind;
    int number = 0;                   // a flag's or number's value
    std::optional<std::string> text;  // a string's
  };
  std::vector<Ext> extended;
};

const std::string kCancelled = "\001cancelled";

void Put16(std::string& out, int v) {
  out += static_cast<char>(v & 0xff);
  out += static_cast<char>((v >> 8) & 0xff);
}

void PutNumber(std::string& out, int v, bool wide) {
  Put16(out, v);
  if (wide) Put16(out, v >> 16);
}

// The strings' offsets and their table; absent -1, cancelled -2.
std::pair<std::vector<int>, std::string> Table(
    const std::vector<std::optional<std::string>>& strings) {
  std::vector<int> offsets;
  std::string table;
  for (const auto& s : strings) {
    if (!s) {
      offsets.push_back(-1);
    } else if (*s == kCancelled) {
      offsets.push_back(-2);
    } else {
      offsets.push_back(static_cast<int>(table.size()));
      table += *s;
      table += '\0';
    }
  }
  return {offsets, table};
}

std::string Compile(const Source& s) {
  std::string out;
  const auto [offsets, table] = Table(s.strings);
  Put16(out, s.wide ? 01036 : 0432);
  Put16(out, static_cast<int>(s.names.size() + 1));
  Put16(out, static_cast<int>(s.flags.size()));
  Put16(out, static_cast<int>(s.numbers.size()));
  Put16(out, static_cast<int>(s.strings.size()));
  Put16(out, static_cast<int>(table.size()));
  out += s.names;
  out += '\0';
  for (int8_t f : s.flags) out += static_cast<char>(f);
  if (out.size() % 2) out += '\0';
  for (int n : s.numbers) PutNumber(out, n, s.wide);
  for (int o : offsets) Put16(out, o);
  out += table;
  if (s.extended.empty()) return out;

  if (out.size() % 2) out += '\0';
  std::vector<const Source::Ext*> flags, numbers, strings;
  for (const auto& e : s.extended)
    (e.kind == CapabilityKind::kFlag     ? flags
     : e.kind == CapabilityKind::kNumber ? numbers
                                         : strings)
        .push_back(&e);
  std::vector<std::optional<std::string>> texts;
  for (const auto* e : strings) texts.push_back(e->text);
  auto [valueOffsets, extTable] = Table(texts);
  std::vector<int> nameOffsets;
  std::string nameTable;
  for (const auto* group : {&flags, &numbers, &strings}) {
    for (const auto* e : *group) {
      nameOffsets.push_back(static_cast<int>(nameTable.size()));
      nameTable += e->name;
      nameTable += '\0';
    }
  }
  Put16(out, static_cast<int>(flags.size()));
  Put16(out, static_cast<int>(numbers.size()));
  Put16(out, static_cast<int>(strings.size()));
  Put16(out, static_cast<int>(valueOffsets.size() + nameOffsets.size()));
  Put16(out, static_cast<int>(extTable.size() + nameTable.size()));
  for (const auto* e : flags) out += static_cast<char>(e->number);
  if (flags.size() % 2) out += '\0';
  for (const auto* e : numbers) PutNumber(out, e->number, s.wide);
  for (int o : valueOffsets) Put16(out, o);
  for (int o : nameOffsets) Put16(out, o);
  out += extTable;
  out += nameTable;
  return out;
}

// Standard indexes by name.
size_t Index(CapabilityKind kind, const char* name) {
  for (size_t i = 0; i < TerminalDescription::StandardCount(kind); ++i)
    if (std::strcmp(TerminalDescription::StandardName(kind, i), name) == 0) return i;
  ADD_FAILURE() << "no standard capability " << name;
  return 0;
}

// A description of every kind of entry: odd name and flag counts (pad
// bytes), absent and cancelled numbers and strings, extended ones of each
// kind, a cancelled one among them.
Source Probe(const std::string& names, bool wide) {
  Source s;
  s.names = names;
  s.wide = wide;
  s.flags.assign(Index(CapabilityKind::kFlag, "xenl") + 1, 0);
  s.flags[Index(CapabilityKind::kFlag, "am")] = 1;
  s.flags[Index(CapabilityKind::kFlag, "xenl")] = 1;
  s.numbers.assign(Index(CapabilityKind::kNumber, "pairs") + 1, -1);
  s.numbers[Index(CapabilityKind::kNumber, "cols")] = 80;
  s.numbers[Index(CapabilityKind::kNumber, "lines")] = -2;
  s.numbers[Index(CapabilityKind::kNumber, "colors")] = wide ? 0x1000000 : 256;
  s.numbers[Index(CapabilityKind::kNumber, "pairs")] = wide ? 0x10000 : 32767;
  s.strings.assign(Index(CapabilityKind::kString, "setab") + 1, std::nullopt);
  s.strings[Index(CapabilityKind::kString, "cup")] = "\033[%i%p1%d;%p2%dH";
  s.strings[Index(CapabilityKind::kString, "clear")] = "\033[H\033[2J$<50>";
  s.strings[Index(CapabilityKind::kString, "bel")] = "\a";
  s.strings[Index(CapabilityKind::kString, "cnorm")] = kCancelled;
  s.strings[Index(CapabilityKind::kString, "setab")] = "";
  s.extended = {
      {"XT", CapabilityKind::kFlag, 1, {}},
      {"AX", CapabilityKind::kFlag, 0, {}},
      {"RGB", CapabilityKind::kFlag, 1, {}},
      {"U8", CapabilityKind::kNumber, 1, {}},
      {"Tc", CapabilityKind::kNumber, wide ? 70000 : 7, {}},
      {"Ss", CapabilityKind::kString, 0, std::string("\033[%p1% q")},
      {"Se", CapabilityKind::kString, 0, std::string("\033[2 q")},
      {"kDC5", CapabilityKind::kString, 0, kCancelled},
      {"kLFT5", CapabilityKind::kString, 0, std::string("\033[1;5D")},
  };
  return s;
}

class TempDir {
 public:
  TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "rotavia-terminfo-XXXXXX").string();
    if (::mkdtemp(tmpl.data()) != nullptr) path_ = tmpl;
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

TEST(TerminalDescription, FilesMadeHereReadAsLibtinfoReadsThem) {
  TempDir dir;
  ScopedEnv terminfo("TERMINFO", dir.path().c_str());
  ScopedEnv dirs("TERMINFO_DIRS", nullptr);
  for (bool wide : {false, true}) {
    const std::string name = wide ? "rtv-probe-wide" : "rtv-probe";
    const std::string bytes = Compile(Probe(name + "|a description made by the test", wide));
    WriteFile(dir.path() / "r" / name, bytes);
    SCOPED_TRACE(name);
    const std::optional<TerminalDescription> d = TerminalDescription::Load(name.c_str());
    ASSERT_TRUE(d.has_value());
    Libtinfo lib(name.c_str());
    ASSERT_TRUE(lib.loaded()) << "libtinfo does not take the file made here";
    ExpectSameAsLibtinfo(*d, name, {"XT", "AX", "RGB", "U8", "Tc", "Ss", "Se", "kDC5", "kLFT5"});

    EXPECT_EQ(d->Names(), name + "|a description made by the test");
    EXPECT_TRUE(d->Flag("am"));
    EXPECT_TRUE(d->Flag("XT"));
    EXPECT_FALSE(d->Flag("AX"));
    EXPECT_EQ(d->Number("cols"), 80);
    EXPECT_EQ(d->Number("lines"), -1);  // cancelled
    EXPECT_EQ(d->Number("colors"), wide ? 0x1000000 : 256);
    EXPECT_EQ(d->Number("Tc"), wide ? 70000 : 7);
    EXPECT_STREQ(d->String("clear"), "\033[H\033[2J$<50>");
    EXPECT_STREQ(d->String("setab"), "");
    EXPECT_EQ(d->String("cnorm"), nullptr);  // cancelled
    EXPECT_EQ(d->String("kDC5"), nullptr);   // cancelled
    EXPECT_STREQ(d->String("kLFT5"), "\033[1;5D");
    EXPECT_EQ(d->String("XT"), nullptr);  // a flag, not a string
    EXPECT_EQ(d->ExtendedCapabilities().size(), 9u);
  }
}

TEST(TerminalDescription, AFileOfEveryShapeNcursesWritesIsRead) {
  // No flags, numbers or strings at all; names of an even length (no pad
  // byte); no extended section, or one with strings only.
  Source s;
  s.names = "bare";
  const std::optional<TerminalDescription> bare = TerminalDescription::Parse(Compile(s));
  ASSERT_TRUE(bare.has_value());
  EXPECT_EQ(bare->Names(), "bare");
  EXPECT_EQ(bare->String("cup"), nullptr);
  EXPECT_EQ(bare->Number("cols"), -1);
  EXPECT_TRUE(bare->ExtendedCapabilities().empty());

  s.names = "even|x";
  s.flags = {0, 1};
  s.strings = {std::nullopt, std::string("\a")};
  s.extended = {{"E3", CapabilityKind::kString, 0, std::string("\033[3J")}};
  const std::optional<TerminalDescription> d = TerminalDescription::Parse(Compile(s));
  ASSERT_TRUE(d.has_value());
  EXPECT_TRUE(d->Flag("am"));
  EXPECT_STREQ(d->String("bel"), "\a");
  EXPECT_STREQ(d->String("E3"), "\033[3J");

  // An empty description is none of anything.
  const TerminalDescription empty;
  EXPECT_EQ(empty.Names(), "");
  EXPECT_EQ(empty.String("cup"), nullptr);
  EXPECT_FALSE(empty.Flag("am"));
  EXPECT_EQ(empty.Number("cols"), -1);
}

// Every capability of a description as text, the standard ones first in
// their order, then the extended ones in the file's.
using Snapshot = std::vector<std::string>;

Snapshot Take(const TerminalDescription& d) {
  Snapshot s;
  s.reserve(600);
  auto add = [&](CapabilityKind kind, const char* n) {
    if (kind == CapabilityKind::kFlag) {
      s.push_back(std::string(n) + (d.Flag(n) ? " on" : " off"));
    } else if (kind == CapabilityKind::kNumber) {
      s.push_back(std::string(n) + "#" + std::to_string(d.Number(n)));
    } else {
      const char* v = d.String(n);
      s.push_back(std::string(n) + (v ? "=" + std::string(v) : " absent"));
    }
  };
  for (CapabilityKind kind :
       {CapabilityKind::kFlag, CapabilityKind::kNumber, CapabilityKind::kString}) {
    for (size_t i = 0; i < TerminalDescription::StandardCount(kind); ++i)
      add(kind, TerminalDescription::StandardName(kind, i));
  }
  for (const auto& e : d.ExtendedCapabilities()) add(e.kind, e.name);
  return s;
}

constexpr size_t kStandardTotal = TerminalDescription::kStandardFlags +
                                  TerminalDescription::kStandardNumbers +
                                  TerminalDescription::kStandardStrings;

int At16(const std::string& f, size_t i) {
  return static_cast<int16_t>(static_cast<uint8_t>(f[i]) | static_cast<uint8_t>(f[i + 1]) << 8);
}

// ---------------------------------------------------------------------------
// Where a description is looked for.

TEST(TerminalDescription, LoadLooksWhereNcursesLooksInItsOrder) {
  TempDir dir;
  const fs::path root = dir.path();
  auto probe = [](const std::string& from) { return Compile(Probe("rtv-probe|" + from, false)); };
  WriteFile(root / "terminfo" / "r" / "rtv-probe", probe("TERMINFO"));
  WriteFile(root / "home" / ".terminfo" / "r" / "rtv-probe", probe("HOME"));
  WriteFile(root / "dir1" / "r" / "rtv-probe", probe("dir1"));
  WriteFile(root / "dir2" / "72" / "rtv-probe", probe("dir2, hex"));
  const std::string dirs =
      (root / "none").string() + ":" + (root / "dir1").string() + ":" + (root / "dir2").string();
  ScopedEnv terminfo("TERMINFO", (root / "terminfo").c_str());
  ScopedEnv home("HOME", (root / "home").c_str());
  ScopedEnv terminfoDirs("TERMINFO_DIRS", dirs.c_str());
  auto from = [] {
    const std::optional<TerminalDescription> d = TerminalDescription::Load("rtv-probe");
    return d ? std::string(d->Names()) : std::string("(none)");
  };
  EXPECT_EQ(from(), "rtv-probe|TERMINFO");
  fs::remove(root / "terminfo" / "r" / "rtv-probe");
  EXPECT_EQ(from(), "rtv-probe|HOME");
  fs::remove(root / "home" / ".terminfo" / "r" / "rtv-probe");
  EXPECT_EQ(from(), "rtv-probe|dir1");
  fs::remove(root / "dir1" / "r" / "rtv-probe");
  EXPECT_EQ(from(), "rtv-probe|dir2, hex");
  // Within a directory the letter before the hexadecimal layout.
  WriteFile(root / "dir2" / "r" / "rtv-probe", probe("dir2, letter"));
  EXPECT_EQ(from(), "rtv-probe|dir2, letter");
  // A file that is no description does not end the search.
  WriteFile(root / "dir1" / "r" / "rtv-probe", "not a compiled description");
  EXPECT_EQ(from(), "rtv-probe|dir2, letter");
  // Nor does a directory where the file should be.
  fs::create_directories(root / "home" / ".terminfo" / "r" / "rtv-probe");
  EXPECT_EQ(from(), "rtv-probe|dir2, letter");
  fs::remove_all(root / "dir2");
  EXPECT_EQ(from(), "(none)");

  // A real description copied in under another name, in the hexadecimal
  // layout, is read whole.
  if (const std::optional<std::string> xterm = SystemFile("xterm-256color")) {
    WriteFile(root / "terminfo" / "72" / "rtv-copy", *xterm);
    const std::optional<TerminalDescription> copy = TerminalDescription::Load("rtv-copy");
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(Take(*copy), Take(*TerminalDescription::Parse(*xterm)));
    EXPECT_STREQ(copy->String("cup"), "\033[%i%p1%d;%p2%dH");
  }
}

TEST(TerminalDescription, AnEmptyEntryOfTerminfoDirsIsTheSystemsPlace) {
  // A system description shadowed by a copy of its own in a directory of
  // TERMINFO_DIRS: the copy is found first unless an empty entry stands
  // before its directory.
  std::string system;
  {
    SystemOnly env;
    for (const char* t : kTerminals) {
      if (TerminalDescription::Load(t).has_value()) {
        system = t;
        break;
      }
    }
  }
  if (system.empty()) GTEST_SKIP() << "no system description to shadow";
  TempDir dir;
  const fs::path copy = dir.path() / "mine";
  WriteFile(copy / std::string(1, system[0]) / system, Compile(Probe(system + "|the copy", false)));
  ScopedEnv terminfo("TERMINFO", nullptr);
  ScopedEnv home("HOME", "/nonexistent");
  auto found = [&](const std::string& list) {
    ScopedEnv dirs("TERMINFO_DIRS", list.c_str());
    const std::optional<TerminalDescription> d = TerminalDescription::Load(system.c_str());
    return d ? std::string(d->Names()) : std::string("(none)");
  };
  const std::string mine = system + "|the copy";
  EXPECT_EQ(found(copy.string()), mine);
  EXPECT_EQ(found(copy.string() + ":"), mine);
  const std::string theirs = found(":" + copy.string());
  EXPECT_NE(theirs, mine);
  EXPECT_NE(theirs, "(none)");
  EXPECT_EQ(found(":"), theirs);
}

TEST(TerminalDescription, ANameThatWouldWalkOutOfTheDirectoryIsNotLookedUp) {
  TempDir dir;
  const fs::path root = dir.path();
  ScopedEnv terminfo("TERMINFO", root.c_str());
  ScopedEnv home("HOME", "/nonexistent");
  ScopedEnv dirs("TERMINFO_DIRS", nullptr);
  const std::string file = Compile(Probe("probe", false));
  // Each name would find this file if it were looked up.
  WriteFile(root / "." / ".probe", file);
  WriteFile(root / "p" / "p" / "probe", file);
  WriteFile(root / "p" / "p:probe", file);
  const std::string longest(TerminalDescription::kMaxNameLength, 'a');
  const std::string tooLong(TerminalDescription::kMaxNameLength + 1, 'a');
  WriteFile(root / "a" / longest, file);
  WriteFile(root / "a" / tooLong, file);
  for (const std::string& name : {std::string(".probe"), std::string("p/probe"),
                                  std::string("p:probe"), tooLong, std::string()})
    EXPECT_FALSE(TerminalDescription::Load(name.c_str()).has_value()) << "\"" << name << "\"";
  EXPECT_FALSE(TerminalDescription::Load(nullptr).has_value());
  EXPECT_TRUE(TerminalDescription::Load(longest.c_str()).has_value());
}

// ---------------------------------------------------------------------------
// Files cut short and damaged: no description or one without the damaged
// capability, never a read outside the file (the sanitizer build watches).

// The real files of a few descriptions, and one made here of each format.
std::vector<std::pair<std::string, std::string>> SampleFiles() {
  std::vector<std::pair<std::string, std::string>> files = {
      {"probe", Compile(Probe("probe", false))},
      {"probe-wide", Compile(Probe("probe-wide", true))}};
  for (const char* t : {"xterm-256color", "xterm-direct", "linux", "vt100"})
    if (std::optional<std::string> f = SystemFile(t)) files.emplace_back(t, *f);
  return files;
}

// Where the standard part of a compiled file ends.
size_t StandardEnd(const std::string& f) {
  auto at = [&](size_t i) { return At16(f, i); };
  const size_t numberSize = at(0) == 01036 ? 4 : 2;
  size_t end = 12 + at(2) + at(4);
  end += end % 2;
  return end + at(6) * numberSize + at(8) * 2 + at(10);
}

TEST(TerminalDescription, EveryPrefixOfAFileIsNoneOrTheWholeStandardPart) {
  for (const auto& sample : SampleFiles()) {
    const std::string& file = sample.second;
    SCOPED_TRACE(sample.first);
    const std::optional<TerminalDescription> whole = TerminalDescription::Parse(file);
    ASSERT_TRUE(whole.has_value());
    const Snapshot all = Take(*whole);
    const size_t standardEnd = StandardEnd(file);
    for (size_t n = 0; n < file.size(); ++n) {
      const std::optional<TerminalDescription> cut = TerminalDescription::Parse(file.substr(0, n));
      if (n < standardEnd) {
        EXPECT_FALSE(cut.has_value()) << "a file cut at " << n << " of " << standardEnd;
        continue;
      }
      ASSERT_TRUE(cut.has_value()) << n;
      // The standard capabilities whole; the extended ones all or none.
      const Snapshot part = Take(*cut);
      if (cut->ExtendedCapabilities().empty()) {
        EXPECT_TRUE(std::equal(part.begin(), part.end(), all.begin(), all.begin() + kStandardTotal))
            << "a file cut at " << n;
      } else {
        EXPECT_EQ(part, all) << "a file cut at " << n;
      }
    }
  }
}

TEST(TerminalDescription, ADamagedStringOffsetLosesThatStringAlone) {
  for (const auto& sample : SampleFiles()) {
    const std::string& file = sample.second;
    SCOPED_TRACE(sample.first);
    const Snapshot before = Take(*TerminalDescription::Parse(file));
    auto at = [&](size_t i) { return At16(file, i); };
    const size_t numberSize = at(0) == 01036 ? 4 : 2;
    size_t offsets = 12 + at(2) + at(4);
    offsets += offsets % 2;
    offsets += at(6) * numberSize;
    const int strings = std::min<int>(at(8), TerminalDescription::kStandardStrings);
    const int tableSize = at(10);
    for (int i = 0; i < strings; ++i) {
      const int original = at(offsets + 2 * i);
      if (original < 0) continue;
      const char* cap = TerminalDescription::StandardName(CapabilityKind::kString, i);
      for (int bad : {-3, -32768, tableSize, tableSize + 1, 32767}) {
        std::string damaged = file;
        damaged[offsets + 2 * i] = static_cast<char>(bad & 0xff);
        damaged[offsets + 2 * i + 1] = static_cast<char>((bad >> 8) & 0xff);
        const std::optional<TerminalDescription> d = TerminalDescription::Parse(damaged);
        ASSERT_TRUE(d.has_value()) << cap << " at " << bad;
        EXPECT_EQ(d->String(cap), nullptr) << cap << " at " << bad;
        Snapshot after = Take(*d);
        const size_t slot =
            TerminalDescription::kStandardFlags + TerminalDescription::kStandardNumbers + i;
        EXPECT_EQ(after[slot], std::string(cap) + " absent");
        after[slot] = before[slot];
        EXPECT_EQ(after, before) << cap << " at " << bad;
      }
    }
  }
}

// What a damaged file gives is made of its bytes: no name or string longer
// than the file (each read to its end, where the sanitizers watch).
void ExpectInside(const TerminalDescription& d, const std::string& file) {
  EXPECT_LE(d.Names().size(), file.size());
  for (size_t i = 0; i < TerminalDescription::kStandardStrings; ++i) {
    if (const char* s = d.String(TerminalDescription::StandardName(CapabilityKind::kString, i))) {
      EXPECT_LT(std::strlen(s), file.size());
    }
  }
  for (const auto& e : d.ExtendedCapabilities()) {
    EXPECT_LT(std::strlen(e.name), file.size());
    if (const char* s = d.String(e.name)) {
      EXPECT_LT(std::strlen(s), file.size());
    }
  }
}

TEST(TerminalDescription, DamagedHeadersAndSizesNeverReadOutsideTheFile) {
  for (const auto& sample : SampleFiles()) {
    const std::string& file = sample.second;
    SCOPED_TRACE(sample.first);
    // Each 16-bit field of the first 64 bytes (the header, the extended
    // header where it falls there) set to what could mislead a reader.
    for (size_t field = 0; field + 1 < std::min<size_t>(file.size(), 64); field += 2) {
      for (int v : {-1, -2, 0, 1, 0x7fff, 0x8000, 0xffff, static_cast<int>(file.size())}) {
        std::string damaged = file;
        damaged[field] = static_cast<char>(v & 0xff);
        damaged[field + 1] = static_cast<char>((v >> 8) & 0xff);
        const auto d = TerminalDescription::Parse(damaged);
        // A negative size in the header is no description.
        if (field >= 2 && field <= 10 && static_cast<int16_t>(v) < 0) {
          EXPECT_FALSE(d) << field;
        }
        if (d) ExpectInside(*d, damaged);
      }
    }
    // A wrong magic, and the extended header's counts made larger.
    std::string wrong = file;
    wrong[0] = 0x1b;
    EXPECT_FALSE(TerminalDescription::Parse(wrong).has_value());
    const size_t ext = StandardEnd(file) + StandardEnd(file) % 2;
    for (size_t k = 0; ext + 10 <= file.size() && k < 10; k += 2) {
      for (int bump : {1, 2, 100, 0x7fff}) {
        std::string damaged = file;
        const int v = At16(file, ext + k) + bump;
        damaged[ext + k] = static_cast<char>(v & 0xff);
        damaged[ext + k + 1] = static_cast<char>((v >> 8) & 0xff);
        const std::optional<TerminalDescription> d = TerminalDescription::Parse(damaged);
        ASSERT_TRUE(d.has_value()) << "the standard part is whole";
        ExpectInside(*d, damaged);
      }
    }
    // Random bytes changed, a few at a time.
    std::mt19937 random(static_cast<unsigned>(file.size()));
    std::uniform_int_distribution<size_t> where(0, file.size() - 1);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int n = 0; n < 400; ++n) {
      std::string damaged = file;
      for (int k = 0; k < 3; ++k) damaged[where(random)] = static_cast<char>(byte(random));
      if (const auto d = TerminalDescription::Parse(damaged)) ExpectInside(*d, damaged);
    }
  }
}

TEST(TerminalDescription, FilesLargerThanAnyDescriptionAreRefused) {
  const std::string legacy = Compile(Probe("probe", false));
  const std::string wide = Compile(Probe("probe", true));
  auto padded = [](std::string f, size_t size) {
    f.resize(size, '\0');
    return f;
  };
  EXPECT_TRUE(TerminalDescription::Parse(padded(legacy, TerminalDescription::kMaxLegacyFile)));
  EXPECT_FALSE(TerminalDescription::Parse(padded(legacy, TerminalDescription::kMaxLegacyFile + 1)));
  EXPECT_TRUE(TerminalDescription::Parse(padded(wide, TerminalDescription::kMaxLegacyFile + 1)));
  EXPECT_TRUE(TerminalDescription::Parse(padded(wide, TerminalDescription::kMaxFile)));
  EXPECT_FALSE(TerminalDescription::Parse(padded(wide, TerminalDescription::kMaxFile + 1)));
  for (size_t n = 0; n < 12; ++n) EXPECT_FALSE(TerminalDescription::Parse(legacy.substr(0, n)));
}

TEST(TerminalDescription, ExtendedNamesOutsideTheirTableAreLeftOut) {
  Source s = Probe("probe", false);
  std::string file = Compile(s);
  // The last name's offset (kLFT5's) made absent, negative, past the table,
  // and pointing at its own NUL (an empty name).
  const size_t ext = StandardEnd(file) + StandardEnd(file) % 2;
  auto at = [&](size_t i) { return At16(file, i); };
  const int flags = at(ext), numbers = at(ext + 2), strings = at(ext + 4), tableSize = at(ext + 8);
  const size_t offsets = ext + 10 + flags + flags % 2 + numbers * 2;
  const size_t lastName = offsets + 2 * (strings + flags + numbers + strings - 1);
  const int own = at(lastName);
  for (int bad : {-1, -7, tableSize, 32767, own + 5}) {
    std::string damaged = file;
    damaged[lastName] = static_cast<char>(bad & 0xff);
    damaged[lastName + 1] = static_cast<char>((bad >> 8) & 0xff);
    const std::optional<TerminalDescription> d = TerminalDescription::Parse(damaged);
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->String("kLFT5"), nullptr) << bad;
    EXPECT_STREQ(d->String("Ss"), "\033[%p1% q") << bad;
    EXPECT_EQ(d->ExtendedCapabilities().size(), 8u) << bad;
  }
}

}  // namespace
